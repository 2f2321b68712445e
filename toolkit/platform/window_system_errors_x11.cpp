// Tk on X11.
#include "toolkit/window_system.h"

#include "toolkit/entry_from_c.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <utility>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <tk.h>
#include <unistd.h>
#include <vector>

namespace tk {

static Display* display_of(Interp& interp)
{
    return Tk_Display(Tk_MainWindow(interp.raw()));
}

// "BadAlloc (insufficient resources for operation) for request 53 (X_CreatePixmap)"; the
// request of an extension (from 128 on) with its minor code: "for request 139.23". Written into
// `description`, cut short where it is full: the handler runs inside Xlib and allocates nothing.
template<std::size_t size> static void describe(XErrorEvent const& error, char (&description)[size])
{
    char text[256] {};
    XGetErrorText(error.display, error.error_code, text, sizeof text);
    char request[32] {};
    std::snprintf(request, sizeof request, "%d", error.request_code);
    char request_name[128] {};
    XGetErrorDatabaseText(
        error.display, "XRequest", request, "", request_name, sizeof request_name);
    char minor[32] {};
    if (error.request_code >= 128)
        std::snprintf(minor, sizeof minor, ".%d", error.minor_code);
    std::snprintf(description, size, "%s for request %s%s%s%s%s", text, request, minor,
        request_name[0] ? " (" : "", request_name, request_name[0] ? ")" : "");
}

ErrorHandler::ErrorHandler(Interp& interp, std::function<void(WindowSystemError const&)> on_error)
    : m_on_error(std::move(on_error))
    , m_display(display_of(interp))
{
    auto handle = [](ClientData data, XErrorEvent* error) {
        // No requests from here: Xlib is in the middle of reading the server's answers.
        auto& handler = *static_cast<ErrorHandler*>(data);
        guard_entry_from_c(
            [&] {
                // A window that Tk still holds, or held when the server said it was destroyed:
                // another client took it away while the program's requests for it were on
                // their way.
                bool on_a_window_gone
                    = (error->error_code == BadWindow || error->error_code == BadDrawable)
                    && (Tk_IdToWindow(error->display, error->resourceid)
                        || handler.m_windows_gone.contains(error->resourceid));
                char description[512];
                describe(*error, description);
                handler.m_on_error(
                    { description, { error->error_code, error->request_code, error->minor_code },
                        on_a_window_gone });
            },
            [&](char const* message) {
                // Said once: the handler may fail again for every error that follows.
                if (!std::exchange(handler.m_failure_reported, true))
                    write_to_standard_error(message);
            });
        return 0; // handled: do not end the process
    };
    m_handler = Tk_CreateErrorHandler(m_display, -1, -1, -1, handle, this);
    Tk_CreateGenericHandler(note_window_gone, this);
}

// Before Tk forgets it: a window of the program's that the server destroyed.
int ErrorHandler::note_window_gone(void* data, _XEvent* event)
{
    auto& handler = *static_cast<ErrorHandler*>(data);
    if (event->type == DestroyNotify && event->xany.display == handler.m_display
        && Tk_IdToWindow(handler.m_display, event->xdestroywindow.window))
        handler.m_windows_gone.insert(event->xdestroywindow.window);
    return 0; // Tk handles the event as ever
}

// Tk keeps the display open until the process ends, also after the main window is gone.
ErrorHandler::~ErrorHandler()
{
    sync();
    Tk_DeleteGenericHandler(note_window_gone, this);
    Tk_DeleteErrorHandler(m_handler);
}

void ErrorHandler::sync()
{
    XSync(m_display, False);
}

void check_resource_files()
{
    // Tk reads ~/.Xdefaults when the display holds no resources (RESOURCE_MANAGER); Xlib, for
    // the font library, reads it then too, and always the file $XENVIRONMENT names or else
    // ~/.Xdefaults-<host name>.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return; // Tk tells why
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
    for (auto const& file : files) {
        struct stat status;
        if (stat(file.c_str(), &status) == 0
            && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
            throw Error("the X resources in " + file + " cannot be read: it is no regular file");
    }
}

// A number among the X resources of the font library, read as the library reads it.
static std::optional<double> font_library_resource(Display* display, char const* name)
{
    char const* text = XGetDefault(display, "Xft", name);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    double number = std::strtod(text, &end);
    if (end == text || !(number > 0))
        return std::nullopt;
    return number;
}

std::optional<double> font_library_pixels_per_point(Interp& interp)
{
    // Xft makes a point dpi / 72 pixels times its scale, with the dots per inch of the
    // screen's height unless Xft.dpi gives others.
    Display* display = display_of(interp);
    auto dpi = font_library_resource(display, "dpi");
    auto scale = font_library_resource(display, "scale");
    if (!dpi && !scale)
        return std::nullopt;
    int screen = DefaultScreen(display);
    double screen_dpi = DisplayHeightMM(display, screen) > 0
        ? DisplayHeight(display, screen) * 25.4 / DisplayHeightMM(display, screen)
        : 75;
    return dpi.value_or(screen_dpi) * scale.value_or(1.0) / 72;
}

std::uint64_t largest_icon_pixels(Interp& interp)
{
    // The icon goes to the server as one property of 32-bit items, its width and height and
    // then its pixels: one request of 6 units of 4 bytes plus one a item, and one more for the
    // length of a big request.
    Display* display = display_of(interp);
    std::uint64_t units = XExtendedMaxRequestSize(display);
    if (units == 0)
        units = XMaxRequestSize(display);
    return units > 9 ? units - 9 : 0;
}

}
