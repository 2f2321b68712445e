#pragma once

namespace tk {

class Interp;

// How many pixels the font library makes of a point on the main window's screen, and Tk with
// it: the density the user's X resources give the library (Xft.dpi, Xft.scale) or else the
// screen's own, bounded as bounded_pixels_per_point says, with room for `room_width` ×
// `room_height` points on the screen. The first call for a screen reads it and hands it to the
// font library and to Tk's points (`tk scaling`), which must come before either has made a
// font; later calls for that screen answer from memory, with no request and no file read.
double font_pixels_per_point(Interp& interp, double room_width, double room_height);

// The density, in pixels per point, to use where the font library would use `asked` on a
// screen of `width`×`height` pixels: from 48 to 480 dots per inch, and no denser than leaves
// the screen `room_width` × `room_height` points; 96 dots per inch where `asked` is no
// positive number.
double bounded_pixels_per_point(
    double asked, int width, int height, double room_width, double room_height);

}
