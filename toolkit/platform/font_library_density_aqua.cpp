// Tk on macOS has no font library apart from its own, which draws a point as Tk's points say.
#include "toolkit/font_library_density.h"

#include "toolkit/api_check.h"
#include "toolkit/interp.h"
#include "toolkit/platform/font_library.h"

namespace tk {

// The density given to the one display there is.
static std::optional<double> given;

double font_library_density_over(Interp&, double screen_pixels_per_point)
{
    return screen_pixels_per_point;
}

void give_font_library(Interp&, double pixels_per_point, bool)
{
    given = pixels_per_point;
}

std::optional<double> font_density(Interp& interp)
{
    TK_API_CHECK(interp.has_main_window(), "the density is asked for a main window");
    return given;
}

}
