// What is the same on every window system: the trap for a few requests, and the report for the
// whole run, both on the window system's own error handler.
#include "toolkit/window_system.h"

#include <iostream>

namespace tk {

RequestTrap::RequestTrap(Interp& interp)
    : m_handler(interp, [this](WindowSystemError const& error) {
        if (!m_first_error)
            m_first_error = error.description;
    })
{ }

std::optional<std::string> RequestTrap::check()
{
    m_handler.sync();
    return m_first_error;
}

ErrorReport::ErrorReport(Interp& interp)
    : m_handler(interp, [this](WindowSystemError const& error) {
        if (!error.on_a_window_gone && m_reported.insert(error.kind).second)
            std::cerr << "taktische-zeit: the X server refused a request: " << error.description
                      << std::endl;
    })
{ }

}
