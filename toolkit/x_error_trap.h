#pragma once

#include "toolkit/interp.h"

#include <optional>
#include <string>

struct Tk_ErrorHandler_;

namespace tk {

// Catches the errors that the X server reports for the requests made while this trap exists,
// which would otherwise end the process. The server answers some time after a request: check()
// makes a round trip first, so that every answer to the requests so far is in.
class XErrorTrap {
public:
    explicit XErrorTrap(Interp& interp);
    ~XErrorTrap();
    XErrorTrap(XErrorTrap const&) = delete;
    XErrorTrap& operator=(XErrorTrap const&) = delete;

    // The text of the first error caught, if any.
    std::optional<std::string> check();

private:
    Interp& m_interp;
    Tk_ErrorHandler_* m_handler;
    std::optional<std::string> m_first_error;
};

}
