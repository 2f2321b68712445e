/*
 * Hands the bytes to Tcl's own zlib, with 0 as the starting checksum.
 */
#include "toolkit/crc32.h"

#include "toolkit/obj.h" // Tcl_Size

namespace tk {

std::uint32_t crc32(std::string_view bytes)
{
    return static_cast<std::uint32_t>(Tcl_ZlibCRC32(0,
        reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<Tcl_Size>(bytes.size())));
}

}
