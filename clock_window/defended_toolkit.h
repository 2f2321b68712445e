#pragma once

#include "clock_window/background_error_report.h"
#include "clock_window/window_system_error_report.h"
#include "toolkit/interp.h"

#include <optional>

namespace clock_window {

// The toolkit and its main window, with the defences that keep the clock in charge of its window
// whatever the environment, the X resources or other clients hold. Throws tk::Error when the
// toolkit cannot be had.
class DefendedToolkit {
public:
    explicit DefendedToolkit(bool answer_send);

    tk::Interp interp;

private:
    std::optional<WindowSystemErrorReport> m_window_system_errors;
    std::optional<BackgroundErrorReport> m_event_errors;
};

}
