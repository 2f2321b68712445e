#pragma once

#include "toolkit/interp.h"

#include <cstddef>
#include <set>
#include <string>

namespace clock_window {

// For as long as it lives: an error that an event handler of the program raises (a failed
// redraw, say) goes to the interpreter's report, once for each message, in place of the dialog
// that Tk would open; the event loop goes on. After `distinct_messages` texts one line says that
// the others go unreported, and nothing more is kept: a message that changes each second would
// otherwise fill memory and the terminal.
class BackgroundErrorReport {
public:
    static constexpr std::size_t distinct_messages = 20;

    explicit BackgroundErrorReport(tk::Interp& interp);

private:
    std::set<std::string> m_reported;
    bool m_full { false };
    tk::Command m_handler;
};

}
