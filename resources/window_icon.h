#pragma once

#include "toolkit/interp.h"

#include <string>

namespace resources {

// Gives `window` and every top-level window made later the icon "tolvi.png". When the file
// cannot be loaded as an image, or the window system refuses it, says so in one line on
// standard output and leaves the window with the window system's own icon.
void set_window_icon(tk::Interp& interp, std::string const& window);

}
