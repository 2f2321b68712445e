#pragma once

#include "toolkit/interp.h"

#include <functional>
#include <string>

struct Tk_Window_;
union _XEvent;

namespace tk {

// A call made as the window at `path` is destroyed, while Tk still has it and, for a window
// inside the main window, while the main window is there: for what must let go of the
// toolkit's resources before Tk frees them with the main window (its fonts among them). Made
// once, or not at all when this object goes first. An exception from the call goes to the
// background error handler.
class WhenDestroyed {
public:
    // Throws Error with Tk's message where no window has that path.
    WhenDestroyed(Interp& interp, std::string const& path, std::function<void()> call);
    ~WhenDestroyed();
    WhenDestroyed(WhenDestroyed const&) = delete;
    WhenDestroyed& operator=(WhenDestroyed const&) = delete;

private:
    static void on_window_event(void* data, _XEvent* event);

    Interp& m_interp;
    Tk_Window_* m_window;
    std::function<void()> m_call;
};

}
