/*
 * The handler's callback keeps the first error's description; later errors are dropped, and
 * check() never clears it.
 */
#include "toolkit/request_trap.h"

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

}
