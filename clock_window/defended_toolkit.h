#pragma once

#include "clock_window/background_error_report.h"
#include "clock_window/window_system_error_report.h"
#include "toolkit/interp.h"

#include <optional>

namespace clock_window {

// The toolkit and its main window, opened with the defences that keep the clock in charge of
// its own window, whatever the environment, the user's X resources or the other clients of the
// display hold: no compose table read, no FIFO waited on, no `send` unless `answer_send`, no
// input method, the widgets' built-in options, the window system's and the event handlers'
// errors reported and survived. Throws tk::Error when the toolkit cannot be had.
class DefendedToolkit {
public:
    explicit DefendedToolkit(bool answer_send);

    tk::Interp interp;

private:
    std::optional<WindowSystemErrorReport> m_window_system_errors;
    std::optional<BackgroundErrorReport> m_event_errors;
};

}
