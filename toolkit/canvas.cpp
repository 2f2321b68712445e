#include "toolkit/canvas.h"

#include <tk.h>

namespace tk {

void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2)
{
    static constexpr char const* tag = "repaint_area";
    if (interp.eval({ path, "find", "withtag", tag }).text().empty())
        interp.eval({ path, "create", "rectangle", x1, y1, x2, y2, "-outline", "", "-fill", "",
            "-state", "normal", "-tags", tag });
    else
        interp.eval({ path, "coords", tag, x1, y1, x2, y2 });
}

AfterRedisplay::AfterRedisplay(Interp& interp, std::string const& path, std::function<void()> call)
    : m_interp(interp)
    , m_window(interp.window_at(path))
    , m_call(interp, std::move(call))
{
    // After the canvas's own handler, which Tk calls first, as it was made first: the canvas
    // has asked for its redisplay when this one asks for the call.
    Tk_CreateEventHandler(m_window, ExposureMask | StructureNotifyMask, on_window_event, this);
}

AfterRedisplay::~AfterRedisplay()
{
    if (m_window)
        Tk_DeleteEventHandler(m_window, ExposureMask | StructureNotifyMask, on_window_event, this);
}

void AfterRedisplay::on_window_event(void* data, XEvent* event)
{
    auto& self = *static_cast<AfterRedisplay*>(data);
    self.m_interp.run_callback([&] {
        switch (event->type) {
        case Expose:
        case ConfigureNotify:
            // The canvas redisplays all it was asked to at once: this call comes after it.
            self.m_call.schedule_last();
            break;
        case DestroyNotify:
            // Tk frees the window's handlers with it, and the call has nothing left to follow.
            self.m_window = nullptr;
            self.m_call.cancel();
            break;
        }
    });
}

}
