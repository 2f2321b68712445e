#include "clock_window/pixels_per_point.h"

#include "clock_window/look.h"
#include "toolkit/font_library_density.h"

namespace clock_window {

double font_pixels_per_point(tk::Interp& interp)
{
    // A screen that holds the window as it opens where a point is a pixel.
    return tk::font_pixels_per_point(interp, look::window_width, look::window_height);
}

}
