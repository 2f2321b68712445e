#pragma once

#include <cstdint>

namespace tk {

class Interp;

// The most pixels an icon photo may have for the window system to take it: on X11 what one
// request to the main window's display carries, on macOS what the Dock shows. Called on Tk's
// thread while the main window exists; asks the server nothing (Xlib knows it from the
// connection's setup).
std::uint64_t largest_icon_pixels(Interp& interp);

}
