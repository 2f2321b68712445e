#include "resources/icon_memory.h"

#include <algorithm>
#include <limits>
#include <sys/mman.h>

namespace resources {

std::uint64_t icon_memory_needed(PngHeader const& header, std::uint64_t file_bytes)
{
    // Counted in 128 bits, which no header can overflow (width and height have 32 each), and
    // given as the most a 64-bit count holds where more would be needed.
    __extension__ using Bytes = unsigned __int128;
    Bytes const pixels = Bytes(header.width) * header.height;
    // Tk's reader decodes into a block of 4 bytes a pixel (2 for grey), twice that at 16 bits,
    // beside two scan lines of at most 8 bytes a pixel and its inflater.
    Bytes const grey = header.colour_type == 0 || header.colour_type == 4;
    Bytes const block = pixels * (grey ? 2 : 4) * (header.bit_depth == 16 ? 2 : 1);
    Bytes const lines = 2 * (8 * Bytes(header.width) + 1) + (1 << 20);
    // What stays: the file's bytes as the image's data, the photo image at 4 bytes a pixel, and
    // the icon property that wm iconphoto keeps, a C long for each pixel.
    Bytes const kept = file_bytes + pixels * 4 + (pixels + 2) * sizeof(long);
    // What the clock's window, fonts and drawing take after the icon step, with room to spare.
    // tests/icon_test.cpp holds the whole to its purpose: under `prlimit --as` at 56 MiB the good
    // icon is given and a 2048x2047 one is refused, and the clock runs.
    Bytes const rest_of_the_clock = 8 << 20;
    Bytes const needed = block + lines + kept;
    // The allocator's own share, pages and headers.
    Bytes const total = needed + needed / 8 + rest_of_the_clock;
    return static_cast<std::uint64_t>(
        std::min<Bytes>(total, std::numeric_limits<std::uint64_t>::max()));
}

bool memory_available(std::uint64_t bytes)
{
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    munmap(memory, bytes);
    return true;
}

}
