#pragma once

#include "toolkit/interp.h"

#include <string>

namespace tk {

// Makes the canvas at `path` repaint the rectangle from (x1, y1) to (x2, y2), in canvas
// coordinates, at its next redisplay, whatever its items cover. A canvas repaints only the
// boxes of the items that changed, and Tk gives a text item the box of its font's line height:
// in some fonts (URW's Nimbus Mono PS among them) glyphs reach above it, and what they drew
// there stays on the screen when the text changes. The canvas holds for this one rectangle item
// that draws nothing, tagged `repaint_area`; moving an item repaints its old box and its new
// one.
void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2);

}
