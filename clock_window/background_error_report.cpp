/*
 * Hands each distinct background error message of the interpreter to its report once, until a
 * limit turns further ones away.
 */
#include "clock_window/background_error_report.h"

namespace clock_window {

BackgroundErrorReport::BackgroundErrorReport(tk::Interp& interp)
    : m_handler(interp, "taktische_zeit_background_error",
        [this, &interp](std::span<Tcl_Obj* const> words) {
            if (m_full)
                return;
            // Called with the message and the options of the error.
            std::string message(words.empty() ? "" : tk::Obj::share(words[0]).text());
            // Tested before the limit, so a repeat of a known message never sets off the notice
            // below.
            if (m_reported.contains(message))
                return;
            // With 20 messages kept, the 21st different one yields only the notice; its own text
            // is dropped.
            if (m_reported.size() == distinct_messages) {
                m_full = true;
                interp.report()("more than " + std::to_string(distinct_messages)
                    + " different errors; the others are not reported");
                return;
            }
            m_reported.insert(message);
            interp.report()(message);
        })
{
    // The empty path means this interpreter itself.
    interp.eval({ "interp", "bgerror", "", m_handler.name() });
}

}
