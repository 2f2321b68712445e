#include "toolkit/canvas.h"

namespace tk {

Tk_Canvas canvas_at(Interp& interp, std::string const& path)
{
    if (std::string(interp.eval({ "winfo", "class", path }).text()) != "Canvas")
        throw Error(path + " is not a canvas");
    // A canvas widget's command carries the canvas itself as the client data of the procedure
    // that Tk registered for it. Tk 8.6 and 9.0.1 register it with Tcl_CreateObjCommand; Tk's
    // newer sources use Tcl_CreateObjCommand2, whose client data Tcl 9 gives out as
    // objClientData2, and objClientData is then Tcl's own.
    Tcl_CmdInfo command;
    if (!Tcl_GetCommandInfo(interp.raw(), path.c_str(), &command))
        throw Error("no command for the canvas " + path);
    void* canvas = command.objClientData;
#if TCL_MAJOR_VERSION >= 9
    if (command.isNativeObjectProc == 2)
        canvas = command.objClientData2;
#endif
    return static_cast<Tk_Canvas>(canvas);
}

void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2)
{
    Tk_CanvasEventuallyRedraw(canvas_at(interp, path), x1, y1, x2, y2);
}

}
