#pragma once

#include <cstddef>
#include <functional>

namespace clock_window {

// How much room one line of text takes in a font: its width and the font's line spacing.
struct TextExtent {
    int width;
    int linespace;
};

// Measures the line in the font of the given size in points.
using MeasureAt = std::function<TextExtent(int size)>;

// A first guess, made without any font, of the size at which a line of `characters` in a
// Courier-like face fills `width` by `height` pixels, with the font library's pixels per point:
// from 0 to a million, whatever the density.
int guessed_font_size(int width, int height, std::size_t characters, double pixels_per_point);

// The largest size worth trying in a room `height` pixels high: twice that many points, and no
// pixel size the X server refuses glyphs of (4096): a bitmap face fits at any size.
int largest_font_size(int base_size, int height, double pixels_per_point);

// The largest size from `base_size` up to `largest_size` whose line is no wider than `width` and
// no higher than `height`, else `base_size`. Starts at `first_guess` and corrects it from each
// measurement: a few trial fonts, and a bounded number whatever they measure.
int fitted_font_size(int base_size, int largest_size, int width, int height, int first_guess,
    MeasureAt const& measure_at);

}
