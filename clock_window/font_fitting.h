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
// Courier-like face fills `width` by `height` pixels, with the font library's pixels per point.
int guessed_font_size(int width, int height, std::size_t characters, double pixels_per_point);

// The largest size worth trying in a room `height` pixels high: at twice that many points a
// face's pixel size alone is more than the room, and never one whose glyphs are too large for
// the X server to take (a pixel size of 4096). (A face that does not grow with its size, as a
// bitmap font, fits at any size: the search must end somewhere.)
int largest_font_size(int base_size, int height, double pixels_per_point);

// The largest size from `base_size` up to `largest_size` at which the line is no wider than
// `width` and no higher than `height`; `base_size` itself when even the size above it is too
// large. Starts at `first_guess` and corrects the guess from each measurement, so that it
// takes a few trial fonts where trying every size takes one per size. It ends after a bounded
// number of measurements whatever they say.
int fitted_font_size(int base_size, int largest_size, int width, int height, int first_guess,
    MeasureAt const& measure_at);

}
