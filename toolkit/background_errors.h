#pragma once

#include "toolkit/interp.h"

#include <set>
#include <string>

namespace tk {

// For as long as it lives: an error that an event handler of the program raises (a failed
// redraw, say) is written to standard error, once for each message, in place of the dialog
// that Tk would open; the event loop goes on.
class BackgroundErrorReport {
public:
    explicit BackgroundErrorReport(Interp& interp);

private:
    std::set<std::string> m_reported;
    Command m_handler;
};

}
