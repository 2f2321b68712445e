#include "clock_window/startup.h"

#include "clock_window/taktische_zeit_app.h"
#include "resources/window_icon.h"
#include "toolkit/background_errors.h"
#include "toolkit/entry_from_c.h"
#include "toolkit/option_database.h"
#include "toolkit/window_system.h"

#include <cstdlib>

namespace clock_window {

int run_taktische_zeit(bool answer_send)
{
    try {
        // The clock takes no text, so Tk's input method goes unused (below): Xlib need not read
        // the locale's table of compose sequences when Tk opens it with the display, which is
        // half of what the start costs.
        setenv("XCOMPOSEFILE", "/dev/null", 1);
        // The class is what desktops match the window to its desktop entry by
        // (StartupWMClass), and what some show as its name.
        tk::Interp interp("taktische-zeit", "Taktische-Zeit");
        // Before the window is shown: without its command, Tk takes the program's name off the
        // display's list of interpreters and answers no send. (Tk may have no send at all, as
        // on some systems.)
        if (!answer_send && !interp.eval({ "info", "commands", "send" }).text().empty())
            interp.eval({ "rename", "send", "" });
        // The clock takes no text: keys go to it without an input method, which any client of
        // the display could crash with one made-up key event.
        interp.eval({ "tk", "useinputmethods", 0 });
        // The widgets look and behave as the clock makes them, whatever the user's X resources.
        tk::use_built_in_widget_options(interp, { "frame", "label", "button", "canvas" });
        tk::ErrorReport window_system_errors(interp);
        tk::BackgroundErrorReport event_errors(interp);
        // Before the window is first shown, when Tk hands its properties to the window manager:
        // the machine the clock runs on (WM_CLIENT_MACHINE), with which Tk on X11 also gives
        // its process id (_NET_WM_PID), so that a window manager can offer to end a clock that
        // hangs and tools can tell which process a window belongs to.
        interp.eval({ "wm", "client", ".", interp.eval({ "info", "hostname" }) });
        interp.process_pending_events();
        resources::set_window_icon(interp, ".");
        TaktischeZeitApp app(interp, ".");
        interp.run_event_loop();
        return 0;
    } catch (...) {
        // Anything at all, a failed allocation too: said in one line, with nothing allocated.
        tk::write_to_standard_error(tk::message_of_current_exception());
        return 1;
    }
}

}
