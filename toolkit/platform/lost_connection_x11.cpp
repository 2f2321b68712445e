// Tk on X11: Xlib ends the process when it loses the connection, after its own handler writes
// "X connection to :0 broken (explicit kill or server shutdown)." with no program's name.
#include "toolkit/lost_connection.h"

#include "toolkit/interp.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <tk.h>

namespace tk {

static Report lost_connection_report { "" };

void report_lost_connection(Interp& interp)
{
    lost_connection_report = interp.report();
    XSetIOErrorHandler([](Display* display) -> int {
        // Nothing allocated: the connection may be lost for want of memory.
        char message[512];
        std::snprintf(message, sizeof message, "the connection to the X server %s was lost",
            DisplayString(display));
        lost_connection_report(message);
        // Xlib ends the process once this returns, and so it ends here: Tcl's handlers at exit
        // would talk to the server.
        std::_Exit(1);
    });
}

}
