// Tk on X11 draws its fonts with Xft, which reads its density from the X resources.
#include "toolkit/font_library_density.h"

#include "toolkit/interp.h"
#include "toolkit/platform/font_library_defaults.h"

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
static double font_library_asks(Display* display, int screen)
{
    auto positive = [](std::optional<double> number) {
        return number && *number > 0 ? number : std::nullopt;
    };
    auto dpi = positive(font_library_resource(display, "dpi"));
    auto scale = positive(font_library_resource(display, "scale"));
    int millimetres = DisplayWidthMM(display, screen);
    double screen_dpi = millimetres > 0 ? DisplayWidth(display, screen) * 25.4 / millimetres : 96;
    return dpi.value_or(screen_dpi) * scale.value_or(1.0) / 72;
}

static unsigned long defaults_changes = 0;

unsigned long font_library_defaults_changes()
{
    return defaults_changes;
}

// Xft's defaults for the display, those it read from the user's resources, but for the
// density: `pixels_per_point` at a scale of 1.
static void give_font_library(Display* display, int screen, double pixels_per_point)
{
    FcPattern* defaults = FcPatternCreate();
    if (!defaults)
        throw std::bad_alloc();
    if (!FcPatternAddDouble(defaults, FC_DPI, pixels_per_point * 72)
        || !FcPatternAddDouble(defaults, FC_SCALE, 1.0)) {
        FcPatternDestroy(defaults);
        throw std::bad_alloc();
    }
    XftDefaultSubstitute(display, screen, defaults);
    // On success the library owns the pattern.
    if (!XftDefaultSet(display, defaults)) {
        FcPatternDestroy(defaults);
        throw Error("the font library takes no defaults for the display");
    }
    ++defaults_changes;
}

// The density in use on one screen of a display, and the screen's size it was found for.
struct ScreenDensity {
    int width;
    int height;
    double pixels_per_point;
};

using Densities = std::map<std::pair<Display*, int>, ScreenDensity>;

static Densities& densities()
{
    static Densities known;
    return known;
}

double font_pixels_per_point(Interp& interp, double room_width, double room_height)
{
    Tk_Window window = Tk_MainWindow(interp.raw());
    Display* display = Tk_Display(window);
    int screen = Tk_ScreenNumber(window);
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    auto known = densities().find({ display, screen });
    if (known != densities().end() && known->second.width == width
        && known->second.height == height)
        return known->second.pixels_per_point;
    if (std::none_of(densities().begin(), densities().end(),
            [&](auto const& entry) { return entry.first.first == display; })) {
        // What is known of a display goes with it: another may open at the same address.
        XExtCodes* codes = XAddExtension(display);
        if (!codes)
            throw std::bad_alloc();
        XESetCloseDisplay(display, codes->extension, [](Display* closing, XExtCodes*) {
            std::erase_if(
                densities(), [&](auto const& entry) { return entry.first.first == closing; });
            ++defaults_changes;
            return 0;
        });
    }
    double pixels_per_point = bounded_pixels_per_point(
        font_library_asks(display, screen), width, height, room_width, room_height);
    give_font_library(display, screen, pixels_per_point);
    // Tk keeps it as the screen's size in millimetres, which it rounds.
    interp.eval({ "tk", "scaling", "-displayof", ".", pixels_per_point });
    densities()[{ display, screen }] = { width, height, pixels_per_point };
    return pixels_per_point;
}

}
