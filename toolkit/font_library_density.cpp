#include "toolkit/font_library_density.h"

#include <algorithm>

namespace tk {

double bounded_pixels_per_point(
    double asked, int width, int height, double room_width, double room_height)
{
    // Desktops offer text at half to five times the common 96 dots per inch. Beyond that a
    // density makes text of no pixels, or windows larger than the screen, and sizes that
    // overflow.
    constexpr double fewest = 48.0 / 72, most = 480.0 / 72;
    if (!(asked > 0))
        return 96.0 / 72;
    double screen_holds = std::min(width / room_width, height / room_height);
    return std::clamp(std::min(asked, screen_holds), fewest, most);
}

}
