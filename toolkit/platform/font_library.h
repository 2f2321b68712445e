#pragma once

// What each system's font library adds to the density that toolkit/font_library_density.h
// reads and sets: one implementation for each, in the files named font_library_density_*.

namespace tk {

class Interp;

// The pixels per point the font library makes of a point on the main window's screen, whose
// own are `screen_pixels_per_point`, by the user's settings: on X11 Xft.dpi and Xft.scale.
double font_library_density_over(Interp& interp, double screen_pixels_per_point);

// Makes `pixels_per_point` the font library's density on the main window's display and
// remembers it there for font_density, for as long as the display is open. With
// `keep_closed_fonts` false, the library also keeps none of the fonts closed of late (Xft keeps
// 16), so that each font closed from then on goes at once, with the file it was read from where
// it was the last of that file; given again with true, it keeps them as before.
void give_font_library(Interp& interp, double pixels_per_point, bool keep_closed_fonts = true);

}
