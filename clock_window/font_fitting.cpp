#include "clock_window/font_fitting.h"

#include "toolkit/font.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace clock_window {

static bool fits(TextExtent extent, int width, int height)
{
    return extent.width <= width && extent.linespace <= height;
}

TextExtent measure_in_trial_font(
    tk::Interp& interp, std::string_view family, int size, std::string_view line)
{
    tk::Font trial_font(interp, family, size);
    return { trial_font.measure(line), trial_font.linespace() };
}

TextExtent measure_in_font(
    tk::Interp& interp, std::string_view family, int size, std::string_view line)
{
    tk::Obj description = tk::Obj::list({ family, size });
    return { interp.eval_int({ "font", "measure", description, line }),
        interp.eval_int({ "font", "metrics", description, "-linespace" }) };
}

double font_pixels_per_point(tk::Interp& interp)
{
    // Xft, which draws Tk's fonts on X11, takes its dots per inch from the screen's height.
    double pixels = interp.eval_int({ "winfo", "screenheight", "." });
    double millimetres = interp.eval_int({ "winfo", "screenmmheight", "." });
    return millimetres > 0 ? pixels / millimetres * 25.4 / 72 : 1.0;
}

int guessed_font_size(int width, int height, std::size_t characters, double pixels_per_point)
{
    // Courier and the faces that stand in for it advance by 0.6 of the font's pixel size,
    // rounded to whole pixels; their lines are about 1.133 pixel sizes apart.
    double advance = std::floor(width / static_cast<double>(std::max<std::size_t>(characters, 1)));
    double by_width = (advance + 0.5) / 0.6;
    double by_height = (height - 0.5) / 1.133;
    return static_cast<int>(std::min(by_width, by_height) / pixels_per_point);
}

// The size at which the line, measured as `extent` at `size`, would just fill the room if it
// grew in proportion to the size.
static int scaled_estimate(int size, TextExtent extent, int width, int height)
{
    long long by_width = extent.width > 0 ? 1LL * size * width / extent.width : 2LL * size;
    long long by_height
        = extent.linespace > 0 ? 1LL * size * height / extent.linespace : 2LL * size;
    return static_cast<int>(std::min({ by_width, by_height, 1'000'000LL }));
}

int fitted_font_size(
    int base_size, int width, int height, int first_guess, MeasureAt const& measure_at)
{
    // Every size up to `largest_fit` fits and every size from `smallest_failure` on does not.
    // The base size counts as fitting: it is the answer even when it is too large.
    int largest_fit = base_size;
    std::optional<int> smallest_failure;
    int next = first_guess;
    while (!smallest_failure || largest_fit + 1 < *smallest_failure) {
        next = std::max(next, largest_fit + 1);
        if (smallest_failure)
            next = std::min(next, *smallest_failure - 1);
        TextExtent extent = measure_at(next);
        int estimate = scaled_estimate(next, extent, width, height);
        if (fits(extent, width, height)) {
            largest_fit = next;
            // Confirm with the size above unless the measurement points further up.
            next = std::max(estimate, next + 1);
        } else {
            smallest_failure = next;
            next = std::min(estimate, next - 1);
        }
    }
    return largest_fit;
}

int fitted_font_size_one_by_one(int base_size, int width, int height, MeasureAt const& measure_at)
{
    int last_ok = base_size;
    for (int size = base_size; fits(measure_at(size), width, height); ++size)
        last_ok = size;
    return last_ok;
}

}
