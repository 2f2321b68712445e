// What a person sees of the clock face, read back from the X server. It runs alone on the
// server: another test's window on top would stand in the picture.

#include "support/clock_fixture.h"
#include "support/window_pixels.h"

#include <X11/Xlib.h>
#include <array>
#include <cstdlib>
#include <sstream>
#include <tk.h>

namespace {

// The colours a person sees in a rectangle of the window.
struct Colours {
    int lime = 0, yellow = 0, white = 0, other = 0;
};

class ClockFace : public ClockFixture {
protected:
    void SetUp() override { choose_zone("Z"); }

    Colours colours_in(int x0, int y0, int x1, int y1);

    // The version label's rectangle in the window: left, top, right, bottom.
    std::array<int, 4> label_box()
    {
        int x = eval_int({ "winfo", "x", version_label });
        int y = eval_int({ "winfo", "y", version_label });
        return { x, y, x + eval_int({ "winfo", "width", version_label }),
            y + eval_int({ "winfo", "height", version_label }) };
    }

    void expect_version_label_on_top()
    {
        auto [x0, y0, x1, y1] = label_box();
        Colours label = colours_in(x0, y0, x1, y1);
        EXPECT_GT(label.white + label.other, 10);
        EXPECT_EQ(label.lime + label.yellow, 0) << "the version label lies above the face";
    }
};

// Read back from the X server, from the main window with everything inside it.
Colours ClockFace::colours_in(int x0, int y0, int x1, int y1)
{
    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    Colours seen;
    for (unsigned long pixel :
        window_pixels(display, window_id(interp, "."), x0, y0, x1 - x0, y1 - y0)) {
        if (pixel == 0x00ff00)
            ++seen.lime;
        else if (pixel == 0xffff00)
            ++seen.yellow;
        else if (pixel == 0xffffff)
            ++seen.white;
        else if (pixel != 0)
            ++seen.other;
    }
    return seen;
}

TEST_F(ClockFace, ScreenShowsLimeAndYellowOnBlack)
{
    settle();
    int width = eval_int({ "winfo", "width", "." });
    int height = eval_int({ "winfo", "height", "." });
    // Day, hour and minute, month, zone, year.
    bool const lime_piece[] = { true, false, true, false, true };
    auto const ids = canvas_items();
    ASSERT_EQ(ids.size(), std::size(lime_piece));
    for (std::size_t piece = 0; piece < ids.size(); ++piece) {
        int id = ids[piece];
        bool lime = lime_piece[piece];
        std::istringstream box(eval({ canvas, "bbox", id }));
        int x0, y0, x1, y1;
        box >> x0 >> y0 >> x1 >> y1;
        // Keep off the edges, where neighbours' boxes overlap.
        Colours seen = colours_in(
            std::max(x0 + 3, 0), std::max(y0, 0), std::min(x1 - 3, width), std::min(y1, height));
        EXPECT_GT(lime ? seen.lime : seen.yellow, 50) << "item " << id;
        EXPECT_EQ(lime ? seen.yellow : seen.lime, 0) << "item " << id;
    }
    // Black below the line; the version label in white at the top right.
    Colours below = colours_in(0, height * 17 / 20, width, height);
    EXPECT_EQ(below.lime + below.yellow + below.white + below.other, 0);
    expect_version_label_on_top();
}

TEST_F(ClockFace, VersionLabelStaysAboveTextRunningUnderIt)
{
    // Low and narrow: the line at 24 points is wider than the window and reaches the label.
    resize(150, 40);
    settle();
    auto label = label_box();
    EXPECT_NE(eval({ canvas, "find", "overlapping", label[0], label[1], label[2], label[3] }), "");
    expect_version_label_on_top();
}

}
