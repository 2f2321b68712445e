#pragma once

// Reading the icon file without trusting it: it may be no file at all (a FIFO, a device), claim
// any size, or declare an image far larger than any icon.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace resources {

// The largest icon file read, far above any real icon and below what would strain memory.
inline constexpr std::uintmax_t largest_icon_file = 16 << 20;

// The bytes of the file at `path`, read only when it is a regular file of at most `max_bytes`
// (see open_regular_file). Throws std::runtime_error with the reason, in Tcl's words where Tcl
// has them ("couldn't open "…": no such file or directory").
std::string read_regular_file(std::filesystem::path const& path, std::uintmax_t max_bytes);

// "16 MiB", "512 KiB", "1000 bytes": a size as a person reads it, exact.
std::string size_in_words(std::uintmax_t bytes);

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
