#include "resources/window_icon.h"

#include "resources/icon_file.h"
#include "resources/resource_path.h"
#include "toolkit/window_system.h"

#include <iostream>
#include <stdexcept>

namespace resources {

// Loads the icon file as a photo image and gives it to the window. Nothing of the file is
// decoded before it is known to be a regular file of a sane size whose image the window system
// would take; every failure is thrown with its reason.
static void load_icon(tk::Interp& interp, std::string const& window)
{
    std::filesystem::path icon_path = resource_path("tolvi.png");
    std::string png = read_regular_file(icon_path, largest_icon_file);
    if (auto size = png_declared_size(png)) {
        std::uint64_t pixels = std::uint64_t(size->width) * size->height;
        std::uint64_t largest = tk::largest_icon_pixels(interp);
        if (pixels > largest) {
            throw std::runtime_error("the image in \"" + icon_path.string() + "\" is "
                + std::to_string(size->width) + "x" + std::to_string(size->height)
                + " pixels, more than the window system takes as an icon ("
                + std::to_string(largest) + " pixels)");
        }
    }
    tk::Obj icon_image = [&] {
        try {
            return interp.eval(
                { "image", "create", "photo", "-format", "png", "-data", tk::Obj::bytes(png) });
        } catch (tk::Error const& error) {
            // Tk's PNG reader says nothing of some damaged data.
            std::string reason = *error.what() ? error.what() : "the image data is damaged";
            throw std::runtime_error(reason + " in \"" + icon_path.string() + "\"");
        }
    }();
    // An icon that the X server refuses comes back as an X error, which would end the process.
    tk::RequestTrap refusal(interp);
    interp.eval({ "wm", "iconphoto", window, "-default", icon_image });
    if (auto error = refusal.check()) {
        interp.eval({ "image", "delete", icon_image });
        throw std::runtime_error("the X server refused it: " + *error);
    }
}

void set_window_icon(tk::Interp& interp, std::string const& window)
{
    try {
        load_icon(interp, window);
    } catch (std::exception const& error) {
        // Written at once: standard output may be a pipe or a file, and the line belongs to now.
        std::cout << "⚠️ Fehler beim Laden des Icons: " << error.what() << std::endl;
    }
}

}
