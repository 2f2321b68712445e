// The largest icon the Dock shows.
#include "toolkit/icon_limit.h"

namespace tk {

std::uint64_t largest_icon_pixels(Interp&)
{
    // The Dock shows application icons of at most 1024×1024 points, 2048×2048 pixels.
    return 2048 * 2048;
}

}
