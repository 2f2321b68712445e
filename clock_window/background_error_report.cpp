#include "toolkit/background_errors.h"

#include <iostream>

namespace tk {

BackgroundErrorReport::BackgroundErrorReport(Interp& interp)
    : m_handler(interp, "taktische_zeit_background_error", [this](std::span<Tcl_Obj* const> words) {
        if (m_full)
            return;
        // Called with the message and the options of the error.
        std::string message = words.empty() ? "" : Tcl_GetString(words[0]);
        if (m_reported.contains(message))
            return;
        if (m_reported.size() == distinct_messages) {
            m_full = true;
            std::cerr << "taktische-zeit: more than " << distinct_messages
                      << " different errors; the others are not reported" << std::endl;
            return;
        }
        m_reported.insert(message);
        std::cerr << "taktische-zeit: " << message << std::endl;
    })
{
    interp.eval({ "interp", "bgerror", "", m_handler.name() });
}

}
