// Tk on X11 draws its fonts with Xft, which reads its density from the X resources.
#include "toolkit/font_library_density.h"

#include "toolkit/api_check.h"
#include "toolkit/interp.h"
#include "toolkit/platform/font_library.h"
#include "toolkit/platform/kept_faces_xft.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>
#include <utility>

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <tk.h>
// Last, for XESetCloseDisplay: its macros (min, max) clash with the headers above.
#include <X11/Xlibint.h>

namespace tk {

// A number among the X resources of the font library, read as the library reads it.
static std::optional<double> font_library_resource(Display* display, char const* name)
{
    char const* text = XGetDefault(display, "Xft", name);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    double number = std::strtod(text, &end);
    if (end == text)
        return std::nullopt;
    return number;
}

// Xft makes a point dpi / 72 pixels times its scale, with Xft.dpi or else the dots per inch of
// the screen's height, and takes a resource that is no positive number as given: text of no
// size, or of none at all. Here such a resource counts as unset, and the screen's dots per inch
// are those of its width, as Tk reads them (the two differ by the rounding of the screen's
// millimetres).
double font_library_density_over(Interp& interp, double screen_pixels_per_point)
{
    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    auto positive = [](std::optional<double> number) {
        return number && *number > 0 ? number : std::nullopt;
    };
    auto dpi = positive(font_library_resource(display, "dpi"));
    auto scale = positive(font_library_resource(display, "scale"));
    return (dpi ? *dpi / 72 : screen_pixels_per_point) * scale.value_or(1.0);
}

// The density given to each screen of each open display.
using Densities = std::map<std::pair<Display*, int>, double>;

static Densities& densities()
{
    // Tk runs on one thread.
    static Densities given;
    return given;
}

// What is known of a display goes with it: another may open at the same address.
static void forget_when_it_closes(Display* display)
{
    if (std::any_of(densities().begin(), densities().end(),
            [&](auto const& entry) { return entry.first.first == display; }))
        return;
    XExtCodes* codes = XAddExtension(display);
    if (!codes)
        throw std::bad_alloc();
    XESetCloseDisplay(display, codes->extension, [](Display* closing, XExtCodes*) {
        std::erase_if(densities(), [&](auto const& entry) { return entry.first.first == closing; });
        return 0;
    });
}

// Xft's defaults for the display, those it read from the user's resources, but for the
// density: `pixels_per_point` at a scale of 1. What was found with the defaults before is
// forgotten.
void give_font_library(Interp& interp, double pixels_per_point, bool keep_closed_fonts)
{
    Tk_Window window = Tk_MainWindow(interp.raw());
    Display* display = Tk_Display(window);
    int screen = Tk_ScreenNumber(window);
    forget_when_it_closes(display);
    FcPattern* defaults = FcPatternCreate();
    if (!defaults)
        throw std::bad_alloc();
    if (!FcPatternAddDouble(defaults, FC_DPI, pixels_per_point * 72)
        || !FcPatternAddDouble(defaults, FC_SCALE, 1.0)
        || (!keep_closed_fonts && !FcPatternAddInteger(defaults, XFT_MAX_UNREF_FONTS, 0))) {
        FcPatternDestroy(defaults);
        throw std::bad_alloc();
    }
    XftDefaultSubstitute(display, screen, defaults);
    // On success the library owns the pattern.
    if (!XftDefaultSet(display, defaults)) {
        FcPatternDestroy(defaults);
        throw Error("the font library takes no defaults for the display");
    }
    kept_faces().forget_display(display);
    densities()[{ display, screen }] = pixels_per_point;
}

std::optional<double> font_density(Interp& interp)
{
    TK_API_CHECK(interp.has_main_window(), "the density is asked for a main window");
    Tk_Window window = Tk_MainWindow(interp.raw());
    auto given = densities().find({ Tk_Display(window), Tk_ScreenNumber(window) });
    if (given == densities().end())
        return std::nullopt;
    return given->second;
}

}
