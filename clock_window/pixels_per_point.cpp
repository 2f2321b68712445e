#include "clock_window/pixels_per_point.h"

#include "clock_window/look.h"
#include "toolkit/font_library_density.h"

#include <algorithm>

namespace clock_window {

double font_pixels_per_point(tk::Interp& interp)
{
    if (auto given = tk::font_density(interp))
        return *given;
    ScreenSize screen { interp.eval_int({ "winfo", "screenwidth", "." }),
        interp.eval_int({ "winfo", "screenheight", "." }) };
    double pixels_per_point = bounded_pixels_per_point(tk::asked_font_density(interp), screen);
    tk::set_font_density(interp, pixels_per_point);
    return pixels_per_point;
}

double bounded_pixels_per_point(double asked, ScreenSize screen)
{
    // Desktops offer text at half to five times the common 96 dots per inch. Beyond that a
    // density makes text of no pixels, or windows larger than the screen, and sizes that
    // overflow.
    constexpr double fewest = 48.0 / 72, most = 480.0 / 72;
    if (!(asked > 0))
        return 96.0 / 72;
    // A screen that holds the window as it opens where a point is a pixel.
    double screen_holds = std::min(static_cast<double>(screen.width) / look::window_width,
        static_cast<double>(screen.height) / look::window_height);
    return std::clamp(std::min(asked, screen_holds), fewest, most);
}

}
