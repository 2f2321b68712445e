#pragma once

#include "toolkit/idle_call.h"
#include "toolkit/interp.h"

#include <functional>
#include <string>

struct Tk_Window_;
union _XEvent;

namespace tk {

// Makes the canvas at `path` repaint the rectangle (x1, y1)-(x2, y2) at its next redisplay, for
// glyphs that reach beyond their text item's box (URW's Nimbus Mono PS): it moves a rectangle
// item that draws nothing, tagged `repaint_area`, and the canvas repaints its old and new box.
void repaint_canvas_area(Interp& interp, std::string const& path, int x1, int y1, int x2, int y2);

// A call made after each redisplay of the canvas at `path`: one that a change of its items asks
// for (schedule()), and those that Tk's canvas makes by itself for a new size of its window or
// an exposure, where nothing of the program runs. Tk redisplays when the event loop falls idle;
// the call comes after that, once for all that came before it. At rest, with no change and no
// event, it costs nothing.
class AfterRedisplay {
public:
    AfterRedisplay(Interp& interp, std::string const& path, std::function<void()> call);
    ~AfterRedisplay();
    AfterRedisplay(AfterRedisplay const&) = delete;
    AfterRedisplay& operator=(AfterRedisplay const&) = delete;

    // After the items were changed: Tk has asked for the redisplay already.
    void schedule() { m_call.schedule_last(); }

private:
    static void on_window_event(void* data, _XEvent* event);

    Interp& m_interp;
    Tk_Window_* m_window;
    IdleCall m_call;
};

}
