// Tk on X11: the files of X resources it and Xlib read.
#include "toolkit/x_resource_files.h"

#include <X11/Xlib.h>
#include <cstdlib>
#include <unistd.h>

namespace tk {

std::vector<std::string> x_resource_files()
{
    // Tk reads ~/.Xdefaults when the display holds no resources (RESOURCE_MANAGER); Xlib, for
    // the font library, reads it then too, and always the file $XENVIRONMENT names or else
    // ~/.Xdefaults-<host name>.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {}; // Tk tells why
    bool display_has_resources = XResourceManagerString(display) != nullptr;
    XCloseDisplay(display);
    char const* home = std::getenv("HOME");
    std::string const home_folder = home ? home : "";
    std::vector<std::string> files;
    if (!display_has_resources && home)
        files.push_back(home_folder + "/.Xdefaults");
    if (char const* environment_file = std::getenv("XENVIRONMENT")) {
        files.push_back(environment_file);
    } else if (home) {
        char host[256] {};
        gethostname(host, sizeof host - 1);
        files.push_back(home_folder + "/.Xdefaults-" + host);
    }
    return files;
}

}
