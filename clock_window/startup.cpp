#include "clock_window/startup.h"

#include "clock_window/taktische_zeit_app.h"
#include "resources/window_icon.h"
#include "toolkit/background_errors.h"
#include "toolkit/window_system.h"

#include <iostream>

namespace clock_window {

int run_taktische_zeit(bool answer_send)
{
    try {
        // The class is what desktops match the window to its desktop entry by
        // (StartupWMClass), and what some show as its name.
        tk::Interp interp("taktische-zeit", "Taktische-Zeit");
        // Before the window is shown: without its command, Tk takes the program's name off the
        // display's list of interpreters and answers no send. (Tk may have no send at all, as
        // on some systems.)
        if (!answer_send && !interp.eval({ "info", "commands", "send" }).text().empty())
            interp.eval({ "rename", "send", "" });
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
    } catch (tk::Error const& error) {
        std::cerr << "taktische-zeit: " << error.what() << '\n';
        return 1;
    }
}

}
