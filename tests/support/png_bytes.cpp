/*
 * Joins PNG pieces as plain strings, with numbers written high byte first and each checksum
 * computed by Tcl's zlib support.
 */
#include "support/png_bytes.h"

#include <tcl.h>

static std::string big_endian(std::uint32_t number)
{
    std::string bytes;
    // The shifts run from the top byte down: 600 (0x258) becomes the bytes 00 00 02 58.
    for (int shift : { 24, 16, 8, 0 })
        bytes += static_cast<char>(number >> shift & 0xff);
    return bytes;
}

std::string png_chunk(std::string const& type, std::string const& contents)
{
    std::string typed = type + contents;
    unsigned checksum = Tcl_ZlibCRC32(
        0, reinterpret_cast<unsigned char const*>(typed.data()), static_cast<int>(typed.size()));
    // The length counts the contents alone: a header chunk says 13, though its checksum runs over
    // 17 bytes.
    return big_endian(static_cast<std::uint32_t>(contents.size())) + typed + big_endian(checksum);
}

std::string png_header_contents(std::uint32_t width, std::uint32_t height, int depth, int colour,
    int compression, int filter, int interlace)
{
    std::string bytes = big_endian(width) + big_endian(height);
    for (int byte : { depth, colour, compression, filter, interlace })
        bytes += static_cast<char>(byte);
    return bytes;
}

std::string png_header_only(std::uint32_t width, std::uint32_t height)
{
    return png_signature + png_chunk("IHDR", png_header_contents(width, height));
}
