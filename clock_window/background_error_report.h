#pragma once

#include "toolkit/interp.h"

#include <cstddef>
#include <set>
#include <string>

namespace tk {

// For as long as it lives: an error that an event handler of the program raises (a failed
// redraw, say) is written to standard error, once for each message, in place of the dialog
// that Tk would open; the event loop goes on. A failure whose text changes each time would
// write a line every second and fill memory with the texts: after `distinct_messages` texts
// one line says that the others go unreported, and nothing more is kept or written.
class BackgroundErrorReport {
public:
    static constexpr std::size_t distinct_messages = 20;

    explicit BackgroundErrorReport(Interp& interp);

private:
    std::set<std::string> m_reported;
    bool m_full { false };
    Command m_handler;
};

}
