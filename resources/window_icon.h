#pragma once

#include "toolkit/interp.h"

#include <string>

namespace resources {

// Gives `window` and every top-level window made later the icon "tolvi.png". When it cannot be
// had (no regular file of a sane size, no PNG, an image larger than the window system takes,
// or refused by it), says why in one line on standard output and leaves the window with the
// window system's own icon.
void set_window_icon(tk::Interp& interp, std::string const& window);

}
