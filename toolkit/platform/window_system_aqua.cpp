// Tk on macOS draws by itself: there is no server that refuses a request.
#include "toolkit/window_system.h"

namespace tk {

ErrorHandler::ErrorHandler(Interp&, std::function<void(WindowSystemError const&)> on_error)
    : m_on_error(std::move(on_error))
{ }

ErrorHandler::~ErrorHandler() = default;

void ErrorHandler::sync()
{ }

void check_resource_files()
{ }

std::optional<double> font_library_pixels_per_point(Interp&)
{
    return std::nullopt;
}

std::uint64_t largest_icon_pixels(Interp&)
{
    // The Dock shows application icons of at most 1024×1024 points, 2048×2048 pixels.
    return 2048 * 2048;
}

}
