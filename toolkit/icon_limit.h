#pragma once

#include <cstdint>

namespace tk {

class Interp;

// The most pixels an icon photo may have for the window system to take it.
std::uint64_t largest_icon_pixels(Interp& interp);

}
