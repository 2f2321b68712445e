#include "resources/icon_file.h"

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <tcl.h>
#include <unistd.h>

namespace resources {

[[noreturn]] static void fail(
    char const* doing, std::filesystem::path const& path, std::string const& why)
{
    throw std::runtime_error(
        std::string("couldn't ") + doing + " \"" + path.string() + "\": " + why);
}

namespace {

    // Closes the file descriptor it holds when it goes.
    struct FileDescriptor {
        int fd;
        ~FileDescriptor()
        {
            if (fd >= 0)
                ::close(fd);
        }
    };

}

std::string read_regular_file(std::filesystem::path const& path, std::uintmax_t max_bytes)
{
    // Looked at before it is opened, since opening a device may already do something; and once
    // more after, as the name may have been given to another file in between.
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        fail("open", path, Tcl_ErrnoMsg(errno));
    if (S_ISDIR(status.st_mode))
        fail("open", path, Tcl_ErrnoMsg(EISDIR));
    if (!S_ISREG(status.st_mode))
        fail("open", path, "not a regular file");
    FileDescriptor file { open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) };
    if (file.fd < 0)
        fail("open", path, Tcl_ErrnoMsg(errno));
    if (fstat(file.fd, &status) != 0)
        fail("read", path, Tcl_ErrnoMsg(errno));
    if (!S_ISREG(status.st_mode))
        fail("open", path, "not a regular file");
    std::string const too_large
        = "larger than an icon can be (" + std::to_string(max_bytes >> 20) + " MiB)";
    if (static_cast<std::uintmax_t>(status.st_size) > max_bytes)
        fail("read", path, too_large);

    // The size it claims may be wrong either way: read until its end, and at most one byte
    // beyond the bound.
    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        ssize_t count = read(file.fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail("read", path, Tcl_ErrnoMsg(errno));
        if (count == 0)
            return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > max_bytes)
            fail("read", path, too_large);
    }
}

std::optional<ImageSize> png_declared_size(std::string_view data)
{
    // The signature, then the first chunk, which is the header: its length and type, then the
    // width and the height as 4-byte big-endian numbers.
    static constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    if (data.size() < 24 || data.substr(0, 8) != signature || data.substr(12, 4) != "IHDR")
        return std::nullopt;
    auto number_at = [&](std::size_t at) {
        std::uint32_t number = 0;
        for (std::size_t i = 0; i < 4; ++i)
            number = number << 8 | static_cast<unsigned char>(data[at + i]);
        return number;
    };
    return ImageSize { number_at(16), number_at(20) };
}

}
