// Tk on macOS draws by itself: there is no server that refuses a request, no X resources and
// no font library apart from Tk's.
#include "toolkit/font_library_density.h"
#include "toolkit/icon_limit.h"
#include "toolkit/window_system_errors.h"
#include "toolkit/x_resource_files.h"

namespace tk {

ErrorHandler::ErrorHandler(Interp& interp, std::function<void(WindowSystemError const&)> on_error)
    : m_on_error(std::move(on_error))
    , m_report(interp.report())
{ }

ErrorHandler::~ErrorHandler() = default;

void ErrorHandler::sync()
{ }

std::vector<std::string> x_resource_files()
{
    return {};
}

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
