#pragma once

// The icon file, not trusted: it may be no file at all (a FIFO, a device; see regular_file.h),
// claim any size, or declare an image far larger than any icon.

#include <cstdint>
#include <optional>
#include <string_view>

namespace resources {

// The largest icon file read, far above any real icon and below what would strain memory.
inline constexpr std::uintmax_t largest_icon_file = 16 << 20;

// What a PNG file's header says of its image.
struct PngHeader {
    std::uint32_t width;
    std::uint32_t height;
    std::uint8_t bit_depth;
    std::uint8_t colour_type;
};

// The header of the PNG file in `data`, before any of the image is decoded: nothing unless the
// data begins with the PNG signature and then, as its first chunk, a well-formed header chunk
// (IHDR, 13 bytes, a size and a kind of pixel Tk's reader takes, the right checksum). Tk's
// reader would skip other chunks before it and take a header found later; nothing placed there
// gets past this.
std::optional<PngHeader> png_header(std::string_view data);

}
