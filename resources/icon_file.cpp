#include "resources/icon_file.h"

#include "resources/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <tcl.h>
#include <unistd.h>

namespace resources {

[[noreturn]] static void fail_to_read(std::filesystem::path const& path, std::string const& why)
{
    throw std::runtime_error("couldn't read \"" + path.string() + "\": " + why);
}

std::string size_in_words(std::uintmax_t bytes)
{
    if (bytes != 0 && bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes != 0 && bytes % (1 << 10) == 0)
        return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::string read_regular_file(std::filesystem::path const& path, std::uintmax_t max_bytes)
{
    FileDescriptor file = open_regular_file(path);
    struct stat status { };
    if (fstat(file.get(), &status) != 0)
        fail_to_read(path, Tcl_ErrnoMsg(errno));
    std::string const too_large = "larger than an icon can be (" + size_in_words(max_bytes) + ")";
    auto const claimed = static_cast<std::uintmax_t>(status.st_size);
    if (claimed > max_bytes)
        fail_to_read(path, too_large);

    // The size it claims may be wrong either way: read until its end, and never more than one
    // byte beyond the bound, which is enough to know that it is too large.
    std::string bytes;
    try {
        bytes.reserve(claimed + 1);
    } catch (std::bad_alloc const&) {
        fail_to_read(path, Tcl_ErrnoMsg(ENOMEM));
    }
    char buffer[64 * 1024];
    for (;;) {
        std::size_t wanted = std::min<std::uintmax_t>(sizeof buffer, max_bytes + 1 - bytes.size());
        ssize_t count = read(file.get(), buffer, wanted);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail_to_read(path, Tcl_ErrnoMsg(errno));
        if (count == 0)
            return bytes;
        try {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } catch (std::bad_alloc const&) {
            fail_to_read(path, Tcl_ErrnoMsg(ENOMEM));
        }
        if (bytes.size() > max_bytes)
            fail_to_read(path, too_large);
    }
}

// Whether Tk's PNG reader takes this bit depth for this colour type, as the PNG format has them:
// grey, true colour, palette, grey with alpha, true colour with alpha.
static bool is_pixel_format(std::uint8_t bit_depth, std::uint8_t colour_type)
{
    switch (colour_type) {
    case 0:
        return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8
            || bit_depth == 16;
    case 3:
        return bit_depth == 1 || bit_depth == 2 || bit_depth == 4 || bit_depth == 8;
    case 2:
    case 4:
    case 6:
        return bit_depth == 8 || bit_depth == 16;
    default:
        return false;
    }
}

std::optional<PngHeader> png_header(std::string_view data)
{
    // The signature; then the first chunk: its length, its type, its 13 bytes (width, height,
    // bit depth, colour type, compression, filter and interlace method) and its checksum over
    // type and contents. Numbers are 4-byte big-endian.
    static constexpr std::string_view signature = "\x89PNG\r\n\x1a\n";
    static constexpr std::size_t type_at = 12, contents_at = 16, checksum_at = 29, end = 33;
    if (data.size() < end || data.substr(0, 8) != signature)
        return std::nullopt;
    auto number_at = [&](std::size_t at) {
        std::uint32_t number = 0;
        for (std::size_t i = 0; i < 4; ++i)
            number = number << 8 | static_cast<unsigned char>(data[at + i]);
        return number;
    };
    auto byte_at = [&](std::size_t at) { return static_cast<std::uint8_t>(data[at]); };
    auto const* typed = reinterpret_cast<unsigned char const*>(data.data() + type_at);
    if (number_at(8) != 13 || data.substr(type_at, 4) != "IHDR"
        || Tcl_ZlibCRC32(0, typed, checksum_at - type_at) != number_at(checksum_at))
        return std::nullopt;
    PngHeader header { number_at(contents_at), number_at(contents_at + 4), byte_at(contents_at + 8),
        byte_at(contents_at + 9) };
    bool const sane = header.width != 0 && header.height != 0 && header.width <= INT_MAX
        && header.height <= INT_MAX && is_pixel_format(header.bit_depth, header.colour_type)
        && byte_at(contents_at + 10) == 0 && byte_at(contents_at + 11) == 0
        && byte_at(contents_at + 12) <= 1;
    if (!sane)
        return std::nullopt;
    return header;
}

}
