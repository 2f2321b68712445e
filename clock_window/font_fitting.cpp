#include "clock_window/font_fitting.h"

#include "clock_window/look.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace clock_window {

int guessed_font_size(int width, int height, std::size_t characters, double pixels_per_point)
{
    double advance = std::floor(width / static_cast<double>(std::max<std::size_t>(characters, 1)));
    double by_width = (advance + 0.5) / look::advance_per_pixel_size;
    double by_height = (height - 0.5) / look::linespace_per_pixel_size;
    double guess = std::min(by_width, by_height) / pixels_per_point;
    return guess > 0 ? static_cast<int>(std::min(guess, 1e6)) : 0;
}

// Xft sends each glyph as one request of a byte a pixel, and X servers take up to 16 MiB: a glyph
// of a pixel size below 4096 fits. Its line is about 30000 pixels, near the canvas's most (32708).
static constexpr double largest_pixel_size = 4096;

int largest_font_size(int base_size, int height, double pixels_per_point)
{
    double largest = std::min(2.0 * std::max(height, 1), largest_pixel_size)
        / std::max(pixels_per_point, 1e-3);
    return static_cast<int>(std::clamp(largest, double(base_size), 1e6));
}

// The size at which the line, measured as `extent` at `size`, would just fill the room if it
// grew in proportion to the size.
static int scaled_estimate(int size, TextExtent extent, Room room)
{
    long long by_width = extent.width > 0 ? 1LL * size * room.width / extent.width : 2LL * size;
    long long by_height
        = extent.linespace > 0 ? 1LL * size * room.height / extent.linespace : 2LL * size;
    return static_cast<int>(std::min({ by_width, by_height, 1'000'000LL }));
}

int fitted_font_size(SizeSearch sizes, Room room, MeasureAt const& measure_at)
{
    // Sizes up to `largest_fit` fit (the smallest always counts), from `smallest_failure` on
    // they do not. Estimates close the range in two or three; after six, halving ends it.
    constexpr int measurements_by_estimate = 6;
    int largest_fit = sizes.smallest;
    int smallest_failure = std::max(sizes.largest, sizes.smallest) + 1;
    int next = sizes.first_guess;
    for (int measurements = 0; largest_fit + 1 < smallest_failure; ++measurements) {
        if (measurements >= measurements_by_estimate)
            next = largest_fit + (smallest_failure - largest_fit) / 2;
        next = std::clamp(next, largest_fit + 1, smallest_failure - 1);
        TextExtent extent = measure_at(next);
        int estimate = scaled_estimate(next, extent, room);
        if (extent.width <= room.width && extent.linespace <= room.height) {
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

}
