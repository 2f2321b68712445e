#pragma once

// What the X server shows of a Tk window: its X window, and the pixels of a rectangle of it
// read back from the server.

#include "toolkit/interp.h"

#include <string>
#include <vector>

struct _XDisplay;

// The X window of the Tk window at `path` (winfo id).
unsigned long window_id(tk::Interp& interp, std::string const& path);

// The pixels of the rectangle at (left, top), `width` by `height`, of `window`, row by row;
// none when the server cannot read them (the rectangle outside the window, for example).
std::vector<unsigned long> window_pixels(
    _XDisplay* display, unsigned long window, int left, int top, int width, int height);
