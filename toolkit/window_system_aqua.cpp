// Tk on macOS draws by itself: there is no server that refuses a request.
#include "toolkit/window_system.h"

namespace tk {

RequestTrap::RequestTrap(Interp&)
{ }

RequestTrap::~RequestTrap() = default;

std::optional<std::string> RequestTrap::check()
{
    return m_first_error;
}

ErrorReport::ErrorReport(Interp&)
{ }

ErrorReport::~ErrorReport() = default;

std::uint64_t largest_icon_pixels(Interp&)
{
    // The Dock shows application icons of at most 1024×1024 points, 2048×2048 pixels.
    return 2048 * 2048;
}

}
