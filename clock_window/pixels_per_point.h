#pragma once

#include "toolkit/interp.h"

namespace clock_window {

// How many pixels the font library and Tk make of a point on the main window's screen: the
// density that the user's settings and the screen ask for (tk::asked_font_density), bounded
// as bounded_pixels_per_point says. The first call for a display, which the start makes as it
// opens the main window, before any font is made, reads it and gives it to the font library and
// Tk's points (tk::set_font_density); every later call answers from memory, with no request and
// no file read. A screen that changes its size later keeps it: nothing follows such a change.
double font_pixels_per_point(tk::Interp& interp);

// A screen's size in pixels.
struct ScreenSize {
    int width;
    int height;
};

// The density, in pixels per point, to use where the font library would use `asked` on a
// screen of `screen` pixels: from 48 to 480 dots per inch, and no denser than leaves the screen
// the room the window opens with in points (look::window_width × look::window_height); 96 dots
// per inch where `asked` is no positive number.
double bounded_pixels_per_point(double asked, ScreenSize screen);

}
