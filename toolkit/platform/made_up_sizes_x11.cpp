// Tk on X11: any client may send the program's windows events, which Tk takes as the server's.
#include "toolkit/made_up_sizes.h"

#include "toolkit/interp.h"

#include <X11/Xlib.h>
#include <tk.h>

namespace tk {

// Tk keeps a window's size as the server last told it; a made-up notification of any other
// size would have Tk lay out the window for it (a width of INT_MIN leaves the window blank).
static int keep_the_known_size(ClientData, XEvent* event)
{
    if (event->type == ConfigureNotify && event->xconfigure.send_event) {
        if (Tk_Window window = Tk_IdToWindow(event->xany.display, event->xconfigure.window)) {
            event->xconfigure.width = Tk_Width(window);
            event->xconfigure.height = Tk_Height(window);
            event->xconfigure.border_width = Tk_Changes(window)->border_width;
        }
    }
    return 0; // Tk handles the event as ever
}

void refuse_made_up_sizes(Interp&)
{
    // Once for the process: the handler holds nothing of any interpreter.
    static bool const created = [] {
        Tk_CreateGenericHandler(keep_the_known_size, nullptr);
        return true;
    }();
    (void)created;
}

}
