#pragma once

#include "toolkit/interp.h"

#include <string>
#include <tk.h>

namespace tk {

// The canvas widget at `path`, as Tk's canvas API takes it. Throws Error when `path` is not a
// canvas.
Tk_Canvas canvas_at(Interp& interp, std::string const& path);

// Makes the canvas at `path` repaint the rectangle from (x1, y1) to (x2, y2), in canvas
// coordinates, at its next redisplay, whatever its items cover. A canvas repaints only the
// boxes of the items that changed, and Tk gives a text item the box of its font's line height:
// in some fonts (URW's Nimbus Mono PS among them) glyphs reach above it, and what they drew
// there stays on the screen when the text changes.
void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2);

}
