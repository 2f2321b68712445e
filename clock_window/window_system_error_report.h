#pragma once

#include "toolkit/window_system_errors.h"

#include <set>
#include <tuple>

namespace clock_window {

// For the whole run: an error of the window system that nothing else catches goes to the
// interpreter's report, once for each kind (error and request), and the program goes on. A
// request for one of the program's own windows after that window is gone is no error worth a
// line. A lost connection to the server still ends the program, with Tk's message.
class WindowSystemErrorReport {
public:
    explicit WindowSystemErrorReport(tk::Interp& interp);

private:
    std::set<std::tuple<int, int, int>> m_reported;
    tk::ErrorHandler m_handler;
};

}
