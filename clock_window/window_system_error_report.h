#pragma once

#include "toolkit/window_system_errors.h"

#include <set>
#include <tuple>

namespace clock_window {

// An error of the window system that nothing else catches goes to the interpreter's report once
// for each kind (error and request), and the program goes on; none for a window of its own that
// is gone. A lost connection still ends the program, with Tk's message.
class WindowSystemErrorReport {
public:
    explicit WindowSystemErrorReport(tk::Interp& interp);

private:
    std::set<std::tuple<int, int, int>> m_reported;
    tk::ErrorHandler m_handler;
};

}
