#pragma once

#include <optional>

namespace tk {

class Interp;

// How many pixels the font library makes of a point when the user's X resources set its
// density (Xft.dpi, Xft.scale) apart from the screen's; nothing when they do not.
std::optional<double> font_library_pixels_per_point(Interp& interp);

}
