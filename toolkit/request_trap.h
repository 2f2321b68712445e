#pragma once

#include "toolkit/window_system_errors.h"

#include <optional>
#include <string>

namespace tk {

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

}
