#include "toolkit/window_size.h"

#include <tk.h>

namespace tk {

Size window_size(Interp& interp, std::string const& path)
{
    Tk_Window window = Tk_NameToWindow(interp.raw(), path.c_str(), Tk_MainWindow(interp.raw()));
    if (!window)
        throw Error(Tcl_GetStringResult(interp.raw()));
    return { Tk_Width(window), Tk_Height(window) };
}

}
