// Tk on macOS draws by itself: there is no server that refuses a request, no X resources and
// no font library apart from Tk's.
#include "toolkit/font.h"
#include "toolkit/font_library_density.h"
#include "toolkit/icon_limit.h"
#include "toolkit/lost_connection.h"
#include "toolkit/made_up_sizes.h"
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

void Font::let_go_of_last_drawing() const
{ }

std::vector<std::string> x_resource_files()
{
    return {};
}

std::vector<FileInXResource> files_in_x_resources()
{
    return {};
}

double font_pixels_per_point(Interp& interp, double room_width, double room_height)
{
    // Tk draws a point as the screen's pixels per point; nothing sets it apart.
    double pixels = interp.eval_int({ "winfo", "screenheight", "." });
    double millimetres = interp.eval_int({ "winfo", "screenmmheight", "." });
    return bounded_pixels_per_point(millimetres > 0 ? pixels / millimetres * 25.4 / 72 : 0,
        interp.eval_int({ "winfo", "screenwidth", "." }), static_cast<int>(pixels), room_width,
        room_height);
}

void refuse_made_up_sizes(Interp&)
{ }

void report_lost_connection(Interp&)
{ }

std::uint64_t largest_icon_pixels(Interp&)
{
    // The Dock shows application icons of at most 1024×1024 points, 2048×2048 pixels.
    return 2048 * 2048;
}

}
