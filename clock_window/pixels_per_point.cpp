#include "clock_window/pixels_per_point.h"

namespace clock_window {

double font_pixels_per_point(tk::Interp& interp)
{
    // Xft, which draws Tk's fonts on X11, takes its dots per inch from the screen's height.
    double pixels = interp.eval_int({ "winfo", "screenheight", "." });
    double millimetres = interp.eval_int({ "winfo", "screenmmheight", "." });
    return millimetres > 0 ? pixels / millimetres * 25.4 / 72 : 1.0;
}

}
