/*
 * Runs a callback once at a window's DestroyNotify; m_window stays non-null only while the Tk
 * event handler is still registered.
 */
#include "toolkit/when_destroyed.h"

#include <tk.h>

namespace tk {

WhenDestroyed::WhenDestroyed(Interp& interp, std::string const& path, std::function<void()> call)
    : m_interp(interp)
    , m_window(interp.window_at(path))
    , m_call(std::move(call))
{
    Tk_CreateEventHandler(m_window, StructureNotifyMask, on_window_event, this);
}

WhenDestroyed::~WhenDestroyed()
{
    if (m_window)
        Tk_DeleteEventHandler(m_window, StructureNotifyMask, on_window_event, this);
}

void WhenDestroyed::on_window_event(void* data, XEvent* event)
{
    auto& self = *static_cast<WhenDestroyed*>(data);
    // StructureNotifyMask also delivers moves, resizes and mapping of the window, which must not
    // trigger the call.
    if (event->type != DestroyNotify || !self.m_window)
        return;
    // Tk frees the window's handlers with it.
    self.m_window = nullptr;
    self.m_interp.run_callback(self.m_call);
}

}
