#pragma once

#include "toolkit/interp.h"

namespace clock_window {

// How many pixels the font library and Tk make of a point on the main window's screen, bounded
// to what displays have and to a screen that holds the window at its opening size in points.
// The first call sets it, and must come before any font is made.
double font_pixels_per_point(tk::Interp& interp);

}
