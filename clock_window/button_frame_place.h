#pragma once

#include "toolkit/interp.h"

#include <string>

namespace clock_window {

// The place of the zone buttons' frame on the selection screen: centred at half the window's
// width and 70 % of its height. Where the window is too low for that, as at the opening size
// on some displays, the frame rises just so far that its bottom stays `margin` pixels above
// the window's bottom, so that the lowest button and its focus ring show whole.
class ButtonFramePlace {
public:
    // Places `frame` in its parent, the main window; `canvas` covers that window, and tells
    // each change of its size.
    ButtonFramePlace(tk::Interp& interp, std::string frame, std::string canvas, int margin);
    ~ButtonFramePlace();
    ButtonFramePlace(ButtonFramePlace const&) = delete;
    ButtonFramePlace& operator=(ButtonFramePlace const&) = delete;

    // Takes the frame away for good.
    void forget();

private:
    void place();

    tk::Interp& m_interp;
    std::string m_frame;
    std::string m_canvas;
    int m_margin;
    tk::Command m_place_command;
    bool m_placed { true };
    // How far the frame lies above its place at 70 %, in pixels.
    int m_rise { 0 };
};

}
