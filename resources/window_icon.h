#pragma once

#include "toolkit/interp.h"

#include <string>

namespace resources {

// Gives `window` and every later top-level window the icon "tolvi.png". When it cannot be had
// (no sane regular file or PNG header, too large for the window system or the memory, refused),
// says why in one line on standard output, and the window keeps the window system's icon.
void set_window_icon(tk::Interp& interp, std::string const& window);

}
