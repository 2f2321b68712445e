// Tk on X11.
#include "toolkit/window_system.h"

#include <X11/Xlib.h>

#include <tk.h>

namespace tk {

static Display* display_of(Interp& interp)
{
    return Tk_Display(Tk_MainWindow(interp.raw()));
}

// "BadAlloc (insufficient resources for operation) for request 53 (X_CreatePixmap)"; the
// request of an extension (from 128 on) with its minor code: "for request 139.23".
static std::string describe(XErrorEvent const& error)
{
    char text[256] {};
    XGetErrorText(error.display, error.error_code, text, sizeof text);
    std::string request = std::to_string(error.request_code);
    char request_name[128] {};
    XGetErrorDatabaseText(
        error.display, "XRequest", request.c_str(), "", request_name, sizeof request_name);
    std::string description = std::string(text) + " for request " + request;
    if (error.request_code >= 128)
        description += "." + std::to_string(error.minor_code);
    if (request_name[0])
        description += std::string(" (") + request_name + ")";
    return description;
}

ErrorHandler::ErrorHandler(Interp& interp, std::function<void(WindowSystemError const&)> on_error)
    : m_on_error(std::move(on_error))
    , m_display(display_of(interp))
{
    auto handle = [](ClientData data, XErrorEvent* error) {
        // No requests from here: Xlib is in the middle of reading the server's answers.
        auto& handler = *static_cast<ErrorHandler*>(data);
        // A window that Tk still holds, or held when the server said it was destroyed: another
        // client took it away while the program's requests for it were on their way.
        bool on_a_window_gone = (error->error_code == BadWindow || error->error_code == BadDrawable)
            && (Tk_IdToWindow(error->display, error->resourceid)
                || handler.m_windows_gone.contains(error->resourceid));
        handler.m_on_error({ describe(*error),
            { error->error_code, error->request_code, error->minor_code }, on_a_window_gone });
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
