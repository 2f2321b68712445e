#include "clock_window/startup.h"

#include "clock_window/confinement.h"
#include "clock_window/defended_toolkit.h"
#include "clock_window/release.h"
#include "clock_window/taktische_zeit_app.h"
#include "resources/window_icon.h"
#include "toolkit/entry_from_c.h"
#include "toolkit/report.h"

#include <exception>
#include <string>

namespace clock_window {

int run_taktische_zeit(bool answer_send)
{
    try {
        DefendedToolkit toolkit(answer_send);
        tk::Interp& interp = toolkit.interp;
        interp.process_pending_events();
        resources::set_window_icon(interp, ".");
        TaktischeZeitApp app(interp, ".");
        // Once the selection shows, the clock has all it ever needs to start with: the display,
        // its fonts, its icon. From here on it can do only what a clock does (read its fonts and
        // Tk's scripts, talk to the X server, draw), whatever a flaw in a library that parses
        // for it could be made to do.
        interp.process_pending_events();
        try {
            confine_the_running_clock({ std::string(interp.eval({ "info", "library" }).text()),
                std::string(interp.eval({ "set", "tk_library" }).text()) });
        } catch (std::exception const& error) {
            tk::Report { program_name }(
                std::string("runs on without its seccomp filter: ") + error.what());
        }
        interp.run_event_loop();
        return 0;
    } catch (...) {
        // Anything at all, a failed allocation too.
        tk::Report { program_name }(tk::message_of_current_exception());
        return 1;
    }
}

}
