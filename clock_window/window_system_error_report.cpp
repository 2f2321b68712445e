/*
 * Reports window system errors, dropping repeats of a kind.
 */
#include "clock_window/window_system_error_report.h"

#include <string>

namespace clock_window {

WindowSystemErrorReport::WindowSystemErrorReport(tk::Interp& interp)
    : m_handler(interp, [this, &interp](tk::WindowSystemError const& error) {
        // An error on a window gone is not inserted, so its kind stays reportable.
        if (!error.on_a_window_gone && m_reported.insert(error.kind).second)
            interp.report()(std::string("the X server refused a request: ") + error.description);
    })
{ }

}
