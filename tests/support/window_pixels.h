#pragma once

// What the X server shows of a Tk window: its X window, and the pixels of a rectangle of it
// read back from the server.

#include "toolkit/interp.h"

#include <string>
#include <vector>

struct _XDisplay;

// The X window of the Tk window at `path` (winfo id).
unsigned long window_id(tk::Interp& interp, std::string const& path);

// The window that holds the toplevel `window`, as another client sees it through `display`:
// Tk's wrapper, with the title, which a window manager or another client acts on. None when the
// server does not know `window`.
unsigned long wrapper_of(_XDisplay* display, unsigned long window);

// The pixels of the rectangle at (left, top), `width` by `height`, of `window`, row by row;
// none when the server cannot read them (the rectangle outside the window, for example).
std::vector<unsigned long> window_pixels(
    _XDisplay* display, unsigned long window, int left, int top, int width, int height);
