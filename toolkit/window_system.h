#pragma once

// What the program needs of the window system under Tk beyond Tk's own commands. Tk on X11
// talks to an X server, which answers a request it cannot carry out with an error that would
// end the process; Tk on macOS draws by itself, and nothing there refuses a request. One
// implementation for each.

#include "toolkit/interp.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <tuple>

struct Tk_ErrorHandler_;
struct _XDisplay;

namespace tk {

// Catches the errors that the window system reports for the requests made while the trap
// exists. The server answers some time after a request: check() makes a round trip first, so
// that every answer to the requests so far is in.
class RequestTrap {
public:
    explicit RequestTrap(Interp& interp);
    ~RequestTrap();
    RequestTrap(RequestTrap const&) = delete;
    RequestTrap& operator=(RequestTrap const&) = delete;

    // The text of the first error caught, if any.
    std::optional<std::string> check();

private:
    _XDisplay* m_display { nullptr };
    Tk_ErrorHandler_* m_handler { nullptr };
    std::optional<std::string> m_first_error;
};

// For the whole run: an error of the window system that nothing else catches is written to
// standard error, once for each kind (error and request), and the program goes on. A lost
// connection to the server still ends the program, with Tk's message.
class ErrorReport {
public:
    explicit ErrorReport(Interp& interp);
    ~ErrorReport();
    ErrorReport(ErrorReport const&) = delete;
    ErrorReport& operator=(ErrorReport const&) = delete;

private:
    _XDisplay* m_display { nullptr };
    Tk_ErrorHandler_* m_handler { nullptr };
    std::set<std::tuple<int, int, int>> m_reported;
};

// The most pixels an icon photo may have for the window system to take it.
std::uint64_t largest_icon_pixels(Interp& interp);

}
