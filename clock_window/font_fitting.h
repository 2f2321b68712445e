#pragma once

#include <functional>

namespace clock_window {

// How much room one line of text takes in a font: its width and the font's line spacing.
struct TextExtent {
    int width;
    int linespace;
};

// Makes a trial font at the given size in points and measures the line in it.
using MeasureAt = std::function<TextExtent(int size)>;

// The largest size from `base_size` upward at which the line is no wider than `width` and no
// higher than `height`; `base_size` itself when even that is too large. Reaches it with a few
// trial fonts: an estimate scaled from the extent at `base_size`, confirmed by the size above
// it failing, and corrected from each new measurement when it was off.
int fitted_font_size(int base_size, int width, int height, MeasureAt const& measure_at);

// The same size by trying every size from `base_size` upward until the first that fails:
// the definition that fitted_font_size must agree with, one trial font per size.
int fitted_font_size_one_by_one(int base_size, int width, int height, MeasureAt const& measure_at);

}
