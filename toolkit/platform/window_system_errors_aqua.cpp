// Tk on macOS draws by itself: there is no server that refuses a request.
#include "toolkit/window_system_errors.h"

namespace tk {

ErrorHandler::ErrorHandler(Interp& interp, std::function<void(WindowSystemError const&)> on_error)
    : m_on_error(std::move(on_error))
    , m_report(interp.report())
{ }

ErrorHandler::~ErrorHandler() = default;

void ErrorHandler::sync()
{ }

}
