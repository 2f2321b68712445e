/*
 * Looks the rectangle up by its tag in the canvas itself, so no state is kept here: the first call
 * creates it, later ones move it.
 */
#include "toolkit/canvas.h"

namespace tk {

void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2)
{
    static constexpr char const* tag = "repaint_area";
    if (interp.eval({ path, "find", "withtag", tag }).text().empty())
        interp.eval({ path, "create", "rectangle", x1, y1, x2, y2, "-outline", "", "-fill", "",
            "-state", "normal", "-tags", tag });
    else
        interp.eval({ path, "coords", tag, x1, y1, x2, y2 });
}

}
