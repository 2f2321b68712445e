#include "clock_window/font_fitting.h"

#include <algorithm>
#include <optional>

namespace clock_window {

static bool fits(TextExtent extent, int width, int height)
{
    return extent.width <= width && extent.linespace <= height;
}

// The size at which `extent`, measured at `size`, would just fill the room if it grew in
// proportion to the size.
static int scaled_estimate(int size, TextExtent extent, int width, int height)
{
    long long by_width = extent.width > 0 ? 1LL * size * width / extent.width : size * 4LL;
    long long by_height = extent.linespace > 0 ? 1LL * size * height / extent.linespace : by_width;
    return static_cast<int>(std::min({ by_width, by_height, 100000LL }));
}

int fitted_font_size(int base_size, int width, int height, MeasureAt const& measure_at)
{
    TextExtent base = measure_at(base_size);
    if (!fits(base, width, height))
        return base_size;

    // Sizes up to `largest_fit` are known to fit, `smallest_failure` and above are known not to.
    int largest_fit = base_size;
    std::optional<int> smallest_failure;
    int next = scaled_estimate(base_size, base, width, height);
    while (!smallest_failure || largest_fit + 1 < *smallest_failure) {
        next = std::max(next, largest_fit + 1);
        if (smallest_failure)
            next = std::min(next, *smallest_failure - 1);
        TextExtent extent = measure_at(next);
        if (fits(extent, width, height)) {
            largest_fit = next;
            // Confirm with the size above unless this measurement points further up.
            next = std::max(scaled_estimate(next, extent, width, height), next + 1);
        } else {
            smallest_failure = next;
            next = std::min(scaled_estimate(next, extent, width, height), next - 1);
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
