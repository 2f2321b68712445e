#pragma once

// Foreseeing the memory the icon takes: Tcl's allocator, through which Tk decodes, ends the
// process when an allocation fails (under ulimit -v, say), so the memory is asked for first.

#include "resources/icon_file.h"

#include <cstdint>

namespace resources {

// The memory, at most, that decoding the PNG image that `header` describes from a file of
// `file_bytes` and keeping it as the window's icon takes, and that the clock still needs after
// it to start and run. Any header gives a count: where it would need more than 64 bits, the
// largest 64-bit number, which no memory holds.
std::uint64_t icon_memory_needed(PngHeader const& header, std::uint64_t file_bytes);

// Whether `bytes` of fresh memory can be had now: maps that much, untouched, and gives it back.
bool memory_available(std::uint64_t bytes);

}
