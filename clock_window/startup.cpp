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
        tk::Interp interp("taktische-zeit");
        // Before the window is shown: without its command, Tk takes the program's name off the
        // display's list of interpreters and answers no send.
        if (!answer_send)
            interp.eval({ "rename", "send", "" });
        tk::ErrorReport window_system_errors(interp);
        tk::BackgroundErrorReport event_errors(interp);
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
