// Tk on X11: the files of X resources it and Xlib read.
#include "toolkit/x_resource_files.h"

#include "toolkit/interp.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <cstdlib>
#include <exception>
#include <tk.h>
#include <unistd.h>

namespace tk {

// The display Tk talks to for `interp`.
static Display* display_of(Interp& interp)
{
    return Tk_Display(Tk_MainWindow(interp.raw()));
}

std::vector<std::string> x_resource_files(Interp& interp)
{
    // Tk reads ~/.Xdefaults when the display holds no resources (RESOURCE_MANAGER); Xlib, for
    // the font library, reads it then too, and always the file $XENVIRONMENT names or else
    // ~/.Xdefaults-<host name>.
    bool display_has_resources = XResourceManagerString(display_of(interp)) != nullptr;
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

// "*Label.bitmap" of the bindings and names that Xrm hands over.
static std::string resource_name(XrmBindingList bindings, XrmQuarkList names)
{
    std::string name;
    for (int i = 0; names[i] != NULLQUARK; ++i) {
        name += bindings[i] == XrmBindLoosely ? "*" : (i > 0 ? "." : "");
        name += XrmQuarkToString(names[i]);
    }
    return name;
}

// The files that the value `text` of `resource` names.
static void add_files_named(
    std::vector<FileInXResource>& files, std::string const& resource, std::string text)
{
    text = text.c_str(); // Xrm counts the terminating zero
    if (text.rfind('@', 0) != 0)
        return;
    // "@source mask foreground background" names two files, "@file colour" one. Split here,
    // not by a string stream: the program uses no C++ stream (toolkit/report.cpp).
    std::vector<std::string> parts;
    std::string_view const blanks = " \t\n\v\f\r";
    for (std::size_t start = text.find_first_not_of(blanks, 1); start != std::string::npos;) {
        std::size_t end = text.find_first_of(blanks, start);
        parts.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(blanks, end);
    }
    char const* home = std::getenv("HOME");
    for (std::size_t i = 0; i < parts.size() && i < (parts.size() == 4 ? 2u : 1u); ++i) {
        // Tcl opens "~/name" in the home folder.
        if (parts[i].rfind("~/", 0) == 0 && home)
            parts[i] = home + parts[i].substr(1);
        files.push_back({ resource, parts[i] });
    }
}

std::vector<FileInXResource> files_in_x_resources(Interp& interp)
{
    XrmInitialize();
    // Tk takes the display's resources, or ~/.Xdefaults without them.
    XrmDatabase database = nullptr;
    if (char const* text = XResourceManagerString(display_of(interp)))
        database = XrmGetStringDatabase(text);
    else if (char const* home = std::getenv("HOME"))
        database = XrmGetFileDatabase((std::string(home) + "/.Xdefaults").c_str());
    struct Found {
        std::vector<FileInXResource> files;
        std::exception_ptr failure;
    } found;
    // Called by Xlib: what it throws waits for the enumeration's end.
    auto collect = [](XrmDatabase*, XrmBindingList bindings, XrmQuarkList names, XrmRepresentation*,
                       XrmValue* value, XPointer data) -> Bool {
        auto& into = *reinterpret_cast<Found*>(data);
        try {
            add_files_named(into.files, resource_name(bindings, names),
                std::string(static_cast<char const*>(value->addr), value->size));
            return False; // on to the next
        } catch (...) {
            into.failure = std::current_exception();
            return True;
        }
    };
    if (database) {
        XrmQuark none = NULLQUARK;
        XrmEnumerateDatabase(
            database, &none, &none, XrmEnumAllLevels, collect, reinterpret_cast<XPointer>(&found));
        XrmDestroyDatabase(database);
    }
    if (found.failure)
        std::rethrow_exception(found.failure);
    return found.files;
}

}
