#include "resources/window_icon.h"

#include "resources/resource_path.h"
#include "toolkit/x_error_trap.h"

#include <iostream>

namespace resources {

void set_window_icon(tk::Interp& interp, std::string const& window)
{
    std::string icon_path = resource_path("tolvi.png");
    try {
        tk::Obj icon_image = interp.eval({ "image", "create", "photo", "-file", icon_path });
        // An icon too large for the server is refused with an X error, which would end the
        // process.
        tk::XErrorTrap refusal(interp);
        interp.eval({ "wm", "iconphoto", window, "-default", icon_image });
        if (auto error = refusal.check()) {
            interp.eval({ "image", "delete", icon_image });
            throw tk::Error("the X server refused it: " + *error);
        }
    } catch (tk::Error const& error) {
        // Written at once: standard output may be a pipe or a file, and the line belongs to now.
        std::cout << "⚠️ Fehler beim Laden des Icons: " << error.what() << std::endl;
    }
}

}
