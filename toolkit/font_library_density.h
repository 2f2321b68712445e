#pragma once

// The seams of the density at which the font library and Tk make pixels of points: what the
// user's settings and the screen ask for, and where the density the program chose is handed
// on. Which density to use is the program's choice.

#include <optional>

namespace tk {

class Interp;

// The pixels per point that the font library would make of a point on the main window's screen
// if the program gave it none: on X11 Xft's (`Xft.dpi`, or else the dots per inch of the
// screen's width as Tk reads them, times `Xft.scale`, over 72), on macOS the screen's (the dots
// per inch of its width over 72). A resource that is no positive number counts as unset; a
// screen that reports no size counts as 96 dots per inch. The answer may be any positive number
// up to infinity (`Xft.dpi: inf`). Reads the X resources; to be called before
// set_font_density, which changes what Tk says of the screen's size. Called on the thread of
// the interpreter, which has a main window.
double asked_font_density(Interp& interp);

// Makes `pixels_per_point` the density of the font library (on X11 Xft's default for the
// display, with Xft's other defaults as it read them and a scale of 1) and of Tk's points on
// the main window's display (`tk scaling`). Must come before either has made a font, and once
// for the display: a font made before goes on at the density it was made with, and Tk keeps the
// density as the screen's size in whole millimetres, so a second call would start from a rounded
// one. `pixels_per_point` is positive and finite. Throws tk::Error or std::bad_alloc when the
// font library takes no defaults; then nothing has changed.
void set_font_density(Interp& interp, double pixels_per_point);

// What set_font_density gave the main window's display, while that display is open; none before.
// Asks the window system nothing.
std::optional<double> font_density(Interp& interp);

}
