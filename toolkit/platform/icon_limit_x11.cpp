// Tk on X11 hands an icon to the X server as a window property.
#include "toolkit/icon_limit.h"

#include "toolkit/interp.h"

#include <X11/Xlib.h>
#include <tk.h>

namespace tk {

std::uint64_t largest_icon_pixels(Interp& interp)
{
    // One property of 32-bit items, its width and height and then its pixels, in one request:
    // 6 units of 4 bytes plus one an item, and one more for the length of a big request.
    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    std::uint64_t units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    return units > 9 ? units - 9 : 0;
}

}
