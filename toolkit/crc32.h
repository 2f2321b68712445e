#pragma once

#include <cstdint>
#include <string_view>

namespace tk {

// The CRC-32 of `bytes`, as zlib and PNG count it.
std::uint32_t crc32(std::string_view bytes);

}
