#pragma once

#include "toolkit/interp.h"

#include <cstddef>
#include <set>
#include <string>

namespace clock_window {

// While it lives, an event handler's error goes to the interpreter's report once for each
// message, in place of Tk's dialog, and the loop goes on. After `distinct_messages` texts one
// line says so and nothing more is kept.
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
