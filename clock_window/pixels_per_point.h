#pragma once

#include "toolkit/interp.h"

namespace clock_window {

// How many pixels the font library makes of a point on the main window's screen.
double font_pixels_per_point(tk::Interp& interp);

}
