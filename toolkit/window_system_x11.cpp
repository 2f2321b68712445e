// Tk on X11.
#include "toolkit/window_system.h"

#include "toolkit/entry_from_c.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <utility>

#include <tk.h>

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
                char description[512];
                describe(*error, description);
                handler.m_on_error(
                    { description, { error->error_code, error->request_code, error->minor_code } });
            },
            [&](char const* message) {
                // Said once: the handler may fail again for every error that follows.
                if (!std::exchange(handler.m_failure_reported, true))
                    write_to_standard_error(message);
            });
        return 0; // handled: do not end the process
    };
    m_handler = Tk_CreateErrorHandler(m_display, -1, -1, -1, handle, this);
}

// Tk keeps the display open until the process ends, also after the main window is gone.
ErrorHandler::~ErrorHandler()
{
    sync();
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
