#include "resources/regular_file.h"

#include "resources/regular_file_checks.h"
#include "toolkit/system_reason.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace resources {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void fail_to_open(std::filesystem::path const& path, char const* why)
{
    throw std::runtime_error("couldn't open \"" + path.string() + "\": " + why);
}

void fail_to_open(std::filesystem::path const& path, int error)
{
    fail_to_open(path, tk::system_reason(error).c_str());
}

void expect_regular_file(std::filesystem::path const& path, struct stat const& status)
{
    if (S_ISDIR(status.st_mode))
        fail_to_open(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        fail_to_open(path, "not a regular file");
}

namespace {

    // How long reading a file may wait for its data, all waits together.
    constexpr std::chrono::seconds longest_wait { 2 };

    [[noreturn]] void fail_to_read(std::filesystem::path const& path, std::string const& why)
    {
        throw std::runtime_error("couldn't read \"" + path.string() + "\": " + why);
    }

    // "16 MiB", "512 KiB", "1000 bytes": a size as a person reads it, exact.
    std::string size_in_words(std::uintmax_t bytes)
    {
        if (bytes != 0 && bytes % (1 << 20) == 0)
            return std::to_string(bytes >> 20) + " MiB";
        if (bytes != 0 && bytes % (1 << 10) == 0)
            return std::to_string(bytes >> 10) + " KiB";
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    }

}

// Waits until the file has data to read, or fails once `deadline` has passed, saying whether
// any data came before (`had`, the bytes read so far).
static void wait_for_data(FileDescriptor const& file, std::filesystem::path const& path,
    std::size_t had, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    for (;;) {
        auto const left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left.count() <= 0)
            fail_to_read(path,
                std::string(had == 0 ? "it gave no data" : "its data did not end") + " within "
                    + std::to_string(duration_cast<seconds>(longest_wait).count()) + " seconds");
        pollfd waiting { file.get(), POLLIN, 0 };
        int const ready = poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            fail_to_read(path, tk::system_reason(errno));
        if (ready > 0)
            return;
    }
}

std::string read_regular_file(std::filesystem::path const& path, std::uintmax_t max_bytes)
{
    auto const deadline = std::chrono::steady_clock::now() + longest_wait;
    FileDescriptor file = open_regular_file(path);
    struct stat status { };
    if (fstat(file.get(), &status) != 0)
        fail_to_read(path, tk::system_reason(errno));
    std::string const too_large = "larger than an icon can be (" + size_in_words(max_bytes) + ")";
    auto const claimed = static_cast<std::uintmax_t>(status.st_size);
    if (claimed > max_bytes)
        fail_to_read(path, too_large);

    // The size it claims may be wrong either way: read until its end, and never more than one
    // byte beyond the bound, which is enough to know that it is too large. Read straight into
    // the bytes, a piece at a time: nothing large lies on the stack, which may be small.
    constexpr std::uintmax_t piece = 64 * 1024;
    std::string bytes;
    try {
        bytes.reserve(claimed + 1);
    } catch (std::bad_alloc const&) {
        fail_to_read(path, tk::system_reason(ENOMEM));
    }
    for (;;) {
        // Within the room reserved for the size it claims while there is any: one byte more
        // than that, which finds its end.
        std::size_t const had = bytes.size();
        std::size_t const room = bytes.capacity() > had ? bytes.capacity() - had : piece;
        std::size_t const wanted = std::min<std::uintmax_t>({ piece, room, max_bytes + 1 - had });
        try {
            bytes.resize(had + wanted);
        } catch (std::bad_alloc const&) {
            fail_to_read(path, tk::system_reason(ENOMEM));
        }
        ssize_t count = read(file.get(), bytes.data() + had, wanted);
        int const error = errno;
        bytes.resize(had + static_cast<std::size_t>(std::max<ssize_t>(count, 0)));
        if (count < 0 && error == EINTR)
            continue;
        if (count < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
            // A file the system calls regular that has no data yet, opened without waiting:
            // waited for until the bound, since the start waits with it.
            wait_for_data(file, path, had, deadline);
            continue;
        }
        if (count < 0)
            fail_to_read(path, tk::system_reason(error));
        if (count == 0)
            return bytes;
        if (bytes.size() > max_bytes)
            fail_to_read(path, too_large);
    }
}

}
