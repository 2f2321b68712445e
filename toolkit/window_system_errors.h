#pragma once

// The errors of the window system under Tk. Tk on X11 talks to an X server, which answers a
// request it cannot carry out with an error that would end the process; Tk on macOS draws by
// itself, and nothing there refuses a request.

#include "toolkit/interp.h"

#include <functional>
#include <set>
#include <tuple>

struct Tk_ErrorHandler_;
struct _XDisplay;
union _XEvent;

namespace tk {

// An error that the window system reported for a request, and its kind: the error, and the
// request with its minor code. The description lives as long as the call it is handed to.
struct WindowSystemError {
    char const* description;
    std::tuple<int, int, int> kind;
    // Whether the request was for one of the program's own windows that is gone from the
    // server, as when another client destroys the main window: the program's requests for it
    // were on their way when it went.
    bool on_a_window_gone = false;
};

// While it exists, the window system's errors for this program's requests go to `on_error`,
// which runs inside Xlib: what it throws goes to the interpreter's report, the first time only.
// It syncs with the server as it goes, so that no late answer meets a handler that is gone.
// Made, used and destroyed on Tk's thread while the main window exists; `on_error` runs there
// too, inside Xlib's call that received the error.
class ErrorHandler {
public:
    ErrorHandler(Interp& interp, std::function<void(WindowSystemError const&)> on_error);
    ~ErrorHandler();
    ErrorHandler(ErrorHandler const&) = delete;
    ErrorHandler& operator=(ErrorHandler const&) = delete;

    // Makes a round trip to the server: every answer to the requests so far is in.
    void sync();

private:
    static int note_window_gone(void* data, _XEvent* event);

    std::function<void(WindowSystemError const&)> m_on_error;
    Report m_report;
    _XDisplay* m_display { nullptr };
    Tk_ErrorHandler_* m_handler { nullptr };
    bool m_failure_reported { false };
    // The program's windows that the server told it were destroyed.
    std::set<unsigned long> m_windows_gone;
};

}
