#include "clock_window/startup.h"

#include "clock_window/defended_toolkit.h"
#include "clock_window/release.h"
#include "clock_window/taktische_zeit_app.h"
#include "resources/window_icon.h"
#include "toolkit/entry_from_c.h"

namespace clock_window {

int run_taktische_zeit(bool answer_send)
{
    try {
        DefendedToolkit toolkit(answer_send);
        tk::Interp& interp = toolkit.interp;
        interp.process_pending_events();
        resources::set_window_icon(interp, ".");
        TaktischeZeitApp app(interp, ".");
        interp.run_event_loop();
        return 0;
    } catch (...) {
        // Anything at all, a failed allocation too.
        tk::Report { program_name }(tk::message_of_current_exception());
        return 1;
    }
}

}
