#pragma once

#include "toolkit/interp.h"

#include <string>

namespace clock_window {

// The zone buttons' frame at look::buttons_place, or where the window is too low for that just
// so much higher that its bottom stays `margin` pixels above the window's: the lowest button and
// its focus ring show whole.
class ButtonFramePlace {
public:
    // Places `frame` in its parent, the main window, which `canvas` covers.
    ButtonFramePlace(tk::Interp& interp, std::string frame, std::string canvas, int margin);

    // Moves the frame to its place for the window's size and its own: called whenever either
    // changes.
    void place();
    // Takes the frame away for good.
    void forget();

private:
    tk::Interp& m_interp;
    std::string m_frame;
    std::string m_canvas;
    int m_margin;
    bool m_placed { true };
    // How far the frame lies above its place at 70 %, in pixels.
    int m_rise { 0 };
};

}
