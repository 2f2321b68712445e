// The density's seams that every system shares: the screen's own density, as Tk reads it, and
// Tk's points. What the font library adds is in platform/font_library_density_*.cpp.
#include "toolkit/font_library_density.h"

#include "toolkit/api_check.h"
#include "toolkit/interp.h"
#include "toolkit/platform/font_library.h"

#include <cmath>

namespace tk {

double asked_font_density(Interp& interp)
{
    TK_API_CHECK(interp.has_main_window(), "the density is read for a main window");
    TK_API_CHECK(!font_density(interp), "the density is read before set_font_density");
    // The dots per inch of the screen's width: Tk's idea of the screen's density.
    double pixels = interp.eval_int({ "winfo", "screenwidth", "." });
    double millimetres = interp.eval_int({ "winfo", "screenmmwidth", "." });
    double screen_dpi = millimetres > 0 ? pixels * 25.4 / millimetres : 96;
    return font_library_density_over(interp, screen_dpi / 72);
}

void set_font_density(Interp& interp, double pixels_per_point)
{
    TK_API_CHECK(interp.has_main_window(), "the density is set for a main window");
    TK_API_CHECK(pixels_per_point > 0 && std::isfinite(pixels_per_point),
        "the density is a positive, finite number of pixels per point");
    TK_API_CHECK(!font_density(interp), "the density is set once for a display");
    give_font_library(interp, pixels_per_point);
    // Tk keeps it as the screen's size in millimetres, which it rounds.
    interp.eval({ "tk", "scaling", "-displayof", ".", pixels_per_point });
}

}
