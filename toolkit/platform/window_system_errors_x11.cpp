// Tk on X11: the X server's errors, through Tk's handler of them.
#include "toolkit/window_system_errors.h"

#include "toolkit/entry_from_c.h"

#include <X11/Xlib.h>
#include <cstdio>
#include <tk.h>
#include <utility>

namespace tk {

// "BadAlloc (insufficient resources for operation) for request 53 (X_CreatePixmap)"; the
// request of an extension (from 128 on) with its minor code: "for request 139.23". Written into
// `description`, cut short where it is full.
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
    , m_report(interp.report())
    , m_display(Tk_Display(Tk_MainWindow(interp.raw())))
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
                    handler.m_report(message);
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
    // An entry from C: the set may fail to grow.
    guard_entry_from_c(
        [&] {
            if (event->type == DestroyNotify && event->xany.display == handler.m_display
                && Tk_IdToWindow(handler.m_display, event->xdestroywindow.window))
                handler.m_windows_gone.insert(event->xdestroywindow.window);
        },
        [&](char const* message) {
            if (!std::exchange(handler.m_failure_reported, true))
                handler.m_report(message);
        });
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

}
