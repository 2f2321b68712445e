/*
 * Places a Tk frame at a relative position, then lifts it with a negative `-y` offset worked out
 * from the canvas's height and the frame's requested height.
 */
#include "clock_window/button_frame_place.h"

#include "clock_window/look.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace clock_window {

ButtonFramePlace::ButtonFramePlace(
    tk::Interp& interp, std::string frame, std::string canvas, int margin)
    : m_interp(interp)
    , m_frame(std::move(frame))
    , m_canvas(std::move(canvas))
    , m_margin(margin)
{
    m_interp.eval({ "place", m_frame, "-relx", look::buttons_place.relx, "-rely",
        look::buttons_place.rely, "-anchor", look::buttons_place.anchor, "-y", 0 });
}

void ButtonFramePlace::forget()
{
    m_interp.eval({ "place", "forget", m_frame });
    m_placed = false;
}

void ButtonFramePlace::place()
{
    // After forget(), a `place configure` would put the frame back on the screen.
    if (!m_placed)
        return;
    // In more bits than Tk's distances, which may be any int.
    long long window_height = m_interp.eval_int({ "winfo", "height", m_canvas });
    long long frame_height = m_interp.eval_int({ "winfo", "reqheight", m_frame });
    // Where the placer puts the frame's bottom, rounded as it rounds.
    long long centre = std::llround(look::buttons_place.rely * static_cast<double>(window_height));
    long long bottom = centre - frame_height / 2 + frame_height;
    // Window 400, margin 10, centre 280, frame 301: bottom is 280 - 150 + 301 = 431, 41 past 390,
    // so the rise is 41. With room to spare the difference is negative and becomes 0.
    int rise = static_cast<int>(
        std::clamp(bottom - (window_height - m_margin), 0LL, static_cast<long long>(INT_MAX)));
    // m_rise starts at 0, matching the constructor's `-y 0`, so Tk is called only for a changed
    // offset.
    if (rise != m_rise)
        m_interp.eval({ "place", "configure", m_frame, "-y", -rise });
    m_rise = rise;
}

}
