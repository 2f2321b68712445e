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

// The room a line is fitted into, in pixels.
struct Room {
    int width;
    int height;
};

// The sizes a search may give, in points: from `smallest`, which counts as fitting whatever it
// measures, up to `largest`; and the size it measures first.
struct SizeSearch {
    int smallest;
    int largest;
    int first_guess;
};

// The largest size of `sizes` whose line is no wider and no higher than `room`, else the
// smallest. Starts at the first guess and corrects it from each measurement: a few trial fonts,
// and a bounded number whatever they measure.
int fitted_font_size(SizeSearch sizes, Room room, MeasureAt const& measure_at);

}
