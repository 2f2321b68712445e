#include "resources/icon_memory.h"

#include <sys/mman.h>

namespace resources {

std::uint64_t icon_memory_needed(PngHeader const& header, std::uint64_t file_bytes)
{
    std::uint64_t const pixels = std::uint64_t(header.width) * header.height;
    // Tk's reader decodes into a block of 4 bytes a pixel (2 for grey), twice that at 16 bits,
    // beside two scan lines of at most 8 bytes a pixel and its inflater.
    std::uint64_t const grey = header.colour_type == 0 || header.colour_type == 4;
    std::uint64_t const block = pixels * (grey ? 2 : 4) * (header.bit_depth == 16 ? 2 : 1);
    std::uint64_t const lines = 2 * (8 * std::uint64_t(header.width) + 1) + (1 << 20);
    // What stays: the file's bytes as the image's data, the photo image at 4 bytes a pixel, and
    // the icon property that wm iconphoto keeps, a C long for each pixel.
    std::uint64_t const kept = file_bytes + pixels * 4 + (pixels + 2) * sizeof(long);
    // What the clock's window, fonts and drawing take after the icon step: 2 MiB measured (of
    // the 29 MiB of address space that the whole clock takes).
    std::uint64_t const rest_of_the_clock = 8 << 20;
    std::uint64_t const needed = block + lines + kept;
    // The allocator's own share, pages and headers.
    return needed + needed / 8 + rest_of_the_clock;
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
