#include "toolkit/canvas.h"

#include <tk.h>

namespace tk {

void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2)
{
    if (std::string(interp.eval({ "winfo", "class", path }).text()) != "Canvas")
        throw Error(path + " is not a canvas");
    // A canvas widget's command carries the canvas itself, the Tk_Canvas of Tk's canvas API.
    Tcl_CmdInfo command;
    if (!Tcl_GetCommandInfo(interp.raw(), path.c_str(), &command))
        throw Error("no command for the canvas " + path);
    Tk_CanvasEventuallyRedraw(static_cast<Tk_Canvas>(command.objClientData), x1, y1, x2, y2);
}

}
