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

// The header of the PNG file in `data`, before anything is decoded: nothing unless the signature
// is followed at once by a well-formed IHDR (a size and pixels Tk's reader takes, the right
// checksum). Tk's reader would take a header found after other chunks.
std::optional<PngHeader> png_header(std::string_view data);

}
