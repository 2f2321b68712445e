// Tk on X11 draws its fonts with Xft, which reads its density from the X resources.
#include "toolkit/font_library_density.h"

#include "toolkit/interp.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <tk.h>

namespace tk {

// A number among the X resources of the font library, read as the library reads it.
static std::optional<double> font_library_resource(Display* display, char const* name)
{
    char const* text = XGetDefault(display, "Xft", name);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    double number = std::strtod(text, &end);
    if (end == text || !(number > 0))
        return std::nullopt;
    return number;
}

std::optional<double> font_library_pixels_per_point(Interp& interp)
{
    // Xft makes a point dpi / 72 pixels times its scale, with the dots per inch of the
    // screen's height unless Xft.dpi gives others.
    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    auto dpi = font_library_resource(display, "dpi");
    auto scale = font_library_resource(display, "scale");
    if (!dpi && !scale)
        return std::nullopt;
    int screen = DefaultScreen(display);
    double screen_dpi = DisplayHeightMM(display, screen) > 0
        ? DisplayHeight(display, screen) * 25.4 / DisplayHeightMM(display, screen)
        : 75;
    return dpi.value_or(screen_dpi) * scale.value_or(1.0) / 72;
}

}
