#pragma once

#include "toolkit/interp.h"

#include <string>

namespace resources {

// Gives `window` and every top-level window made later the icon "tolvi.png". When it cannot be
// had (no regular file of a sane size, no PNG that begins with a sane header, an image larger
// than the window system takes or than the memory there is, or refused by the window system),
// says why in one line on standard output and leaves the window with the window system's own
// icon.
void set_window_icon(tk::Interp& interp, std::string const& window);

}
