#pragma once

// What the program needs of the window system under Tk beyond Tk's own commands. Tk on X11
// talks to an X server, which answers a request it cannot carry out with an error that would
// end the process; Tk on macOS draws by itself, and nothing there refuses a request. One
// implementation for each.

#include "toolkit/interp.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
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
// goes to `on_error`, which runs inside the window system's library: an exception from it is
// written to standard error, the first time only, and goes no further. Before it goes, it makes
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
    _XDisplay* m_display { nullptr };
    Tk_ErrorHandler_* m_handler { nullptr };
    bool m_failure_reported { false };
    // The program's windows that the server told it were destroyed.
    std::set<unsigned long> m_windows_gone;
};

// Catches the errors that the window system reports for the requests made while the trap
// exists. The server answers some time after a request: check() makes a round trip first, so
// that every answer to the requests so far is in.
class RequestTrap {
public:
    explicit RequestTrap(Interp& interp);

    // The text of the first error caught, if any.
    std::optional<std::string> check();

private:
    std::optional<std::string> m_first_error;
    ErrorHandler m_handler;
};

// For the whole run: an error of the window system that nothing else catches is written to
// standard error, once for each kind (error and request), and the program goes on. A request
// for one of the program's own windows after that window is gone is no error worth a line. A lost
// connection to the server still ends the program, with Tk's message.
class ErrorReport {
public:
    explicit ErrorReport(Interp& interp);

private:
    std::set<std::tuple<int, int, int>> m_reported;
    ErrorHandler m_handler;
};

// Before Tk starts: throws Error when a file of X resources that Tk or Xlib would read is a
// FIFO or a device, on which they would wait for good before the window shows.
void check_resource_files();

// How many pixels the font library makes of a point when the user's X resources set its
// density (Xft.dpi, Xft.scale) apart from the screen's; nothing when they do not.
std::optional<double> font_library_pixels_per_point(Interp& interp);

// The most pixels an icon photo may have for the window system to take it.
std::uint64_t largest_icon_pixels(Interp& interp);

}
