#pragma once

#include "toolkit/interp.h"

#include <string>

namespace tk {

// Makes the canvas at `path` repaint the rectangle (x1, y1)-(x2, y2) at its next redisplay, for
// glyphs that reach beyond their text item's box (URW's Nimbus Mono PS): it moves a rectangle
// item that draws nothing, tagged `repaint_area`, and the canvas repaints its old and new box.
void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2);

}
