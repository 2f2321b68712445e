#include "toolkit/x_error_trap.h"

#include <tk.h>

namespace tk {

static Display* display_of(Interp& interp)
{
    return Tk_Display(Tk_MainWindow(interp.raw()));
}

XErrorTrap::XErrorTrap(Interp& interp)
    : m_interp(interp)
{
    auto on_error = [](ClientData data, XErrorEvent* error) {
        auto& trap = *static_cast<XErrorTrap*>(data);
        if (!trap.m_first_error) {
            char text[256] {};
            XGetErrorText(error->display, error->error_code, text, sizeof text);
            trap.m_first_error
                = std::string(text) + " for request " + std::to_string(error->request_code);
        }
        return 0; // handled: do not end the process
    };
    m_handler = Tk_CreateErrorHandler(display_of(interp), -1, -1, -1, on_error, this);
}

XErrorTrap::~XErrorTrap()
{
    // Answers still on their way would reach a trap that is gone: collect them first.
    XSync(display_of(m_interp), False);
    Tk_DeleteErrorHandler(m_handler);
}

std::optional<std::string> XErrorTrap::check()
{
    XSync(display_of(m_interp), False);
    return m_first_error;
}

}
