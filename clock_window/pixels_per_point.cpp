#include "clock_window/pixels_per_point.h"

#include "toolkit/font_library_density.h"

namespace clock_window {

double font_pixels_per_point(tk::Interp& interp)
{
    // Xft, which draws Tk's fonts on X11, takes its dots per inch from the screen's height
    // unless the user's resources give it others.
    if (auto pixels_per_point = tk::font_library_pixels_per_point(interp))
        return *pixels_per_point;
    double pixels = interp.eval_int({ "winfo", "screenheight", "." });
    double millimetres = interp.eval_int({ "winfo", "screenmmheight", "." });
    return millimetres > 0 ? pixels / millimetres * 25.4 / 72 : 1.0;
}

}
