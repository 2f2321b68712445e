// macOS: Tk on Aqua waits for its events in the system's run loop, through Tcl's own notifier.
#include "toolkit/event_notifier.h"

#include <tk.h>

namespace tk {

void use_one_thread_notifier()
{ }

void run_main_loop(Tcl_Interp*)
{
    Tk_MainLoop();
}

}
