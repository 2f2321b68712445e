#pragma once

#include "toolkit/interp.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace clock_window {

// How much room one line of text takes in a font: its width and the font's line spacing.
struct TextExtent {
    int width;
    int linespace;
};

// Measures the line in the font of the given size in points.
using MeasureAt = std::function<TextExtent(int size)>;

// Measures `line` in a trial font of `family` at `size` points, made for this and deleted again
// before it returns.
TextExtent measure_in_trial_font(
    tk::Interp& interp, std::string_view family, int size, std::string_view line);

// Measures `line` in the font of `family` at `size` points given by its description. Tk shares
// one font among all that use the same description, so that a size the canvas items show
// already costs no new font; any other is made for the measurement and freed after it.
TextExtent measure_in_font(
    tk::Interp& interp, std::string_view family, int size, std::string_view line);

// How many pixels the font library makes of a point on the main window's screen.
double font_pixels_per_point(tk::Interp& interp);

// A first guess, made without any font, of the size at which a line of `characters` in a
// Courier-like face fills `width` by `height` pixels, with the font library's pixels per point.
int guessed_font_size(int width, int height, std::size_t characters, double pixels_per_point);

// The largest size from `base_size` upward at which the line is no wider than `width` and no
// higher than `height`; `base_size` itself when even the size above it is too large. Starts at
// `first_guess` and corrects the guess from each measurement, so that it takes a few trial
// fonts where trying every size takes one per size.
int fitted_font_size(
    int base_size, int width, int height, int first_guess, MeasureAt const& measure_at);

// The same size by trying every size from `base_size` upward until the first that fails:
// the definition that fitted_font_size must agree with.
int fitted_font_size_one_by_one(int base_size, int width, int height, MeasureAt const& measure_at);

}
