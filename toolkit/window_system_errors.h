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

// While it exists, every error that the window system reports for a request of this program
// goes to `on_error`, which runs inside the window system's library: an exception from it goes
// to the interpreter's report, the first time only, and no further. Before it goes, it makes
// a round trip to the server, so that the answers still on their way reach it and not a handler
// that is gone. The owner declares it last, so that it goes first.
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
