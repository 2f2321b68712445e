#pragma once

// The bytes of PNG files made up for tests: a signature, chunks with their checksums, headers
// of any size and kind.

#include <cstdint>
#include <string>

inline std::string const png_signature = "\x89PNG\r\n\x1a\n";

// One chunk: its length, type, contents and the checksum over type and contents.
std::string png_chunk(std::string const& type, std::string const& contents);

// The 13 bytes of a header chunk: width, height, bit depth, colour type, compression, filter
// and interlace method (8-bit RGBA, the rest as usual, unless told).
std::string png_header_contents(std::uint32_t width, std::uint32_t height, int depth = 8,
    int colour = 6, int compression = 0, int filter = 0, int interlace = 0);

// A PNG file that is only a well-formed header declaring `width` by `height` pixels.
std::string png_header_only(std::uint32_t width, std::uint32_t height);
