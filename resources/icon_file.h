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

// The bytes of the file at `path`, read only when it is a regular file of at most `max_bytes`.
// Never blocks on a FIFO or reads from a device. Throws std::runtime_error with the reason,
// in Tcl's words where Tcl has them ("couldn't open "…": no such file or directory").
std::string read_regular_file(std::filesystem::path const& path, std::uintmax_t max_bytes);

struct ImageSize {
    std::uint32_t width;
    std::uint32_t height;
};

// The width and height that a PNG file declares in its header, before any of it is decoded;
// nothing when `data` does not begin as a PNG.
std::optional<ImageSize> png_declared_size(std::string_view data);

}
