#include "resources/icon_file.h"

#include "toolkit/crc32.h"

#include <climits>

namespace resources {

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
    if (number_at(8) != 13 || data.substr(type_at, 4) != "IHDR"
        || tk::crc32(data.substr(type_at, checksum_at - type_at)) != number_at(checksum_at))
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
