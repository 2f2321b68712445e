// The first screen at the display densities of common screens: the window grows with the
// fonts, so that the prompt, the three zone buttons and then the face all fit. Each run has an
// X server of its own at the density in TEST_DPI (tests/own_x_server.sh).

#include "clock_window/font_fitting.h"
#include "support/clock_fixture.h"
#include "support/one_by_one_fitting.h"
#include "toolkit/font.h"

#include <cstdlib>
#include <map>

namespace {

struct Rectangle {
    int left, top, right, bottom;

    bool overlaps(Rectangle const& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool inside(int width, int height) const
    {
        return left >= 0 && top >= 0 && right <= width && bottom <= height;
    }
};

class Density : public ClockFixture {
protected:
    // A widget's rectangle in the main window's coordinates.
    Rectangle box_of(std::string const& path)
    {
        int left = eval_int({ "winfo", "rootx", path }) - eval_int({ "winfo", "rootx", "." });
        int top = eval_int({ "winfo", "rooty", path }) - eval_int({ "winfo", "rooty", "." });
        return { left, top, left + eval_int({ "winfo", "width", path }),
            top + eval_int({ "winfo", "height", path }) };
    }

    // The rectangle of one line of `text` in `font`, centred in the widget at `path`, as a
    // label or a button draws it.
    Rectangle centred_line(
        std::string const& path, std::string const& text, tk::Obj const& font, int lines_below = 0)
    {
        Rectangle widget = box_of(path);
        int width = eval_int({ "font", "measure", font, text });
        int linespace = eval_int({ "font", "metrics", font, "-linespace" });
        int lines = 1 + lines_below;
        int top = widget.top + (widget.bottom - widget.top - lines * linespace) / 2;
        int left = widget.left + (widget.right - widget.left - width) / 2;
        return { left, top, left + width, top + linespace };
    }

    int dpi = std::atoi(std::getenv("TEST_DPI") ? std::getenv("TEST_DPI") : "0");
};

TEST_F(Density, WindowGrowsWithThePointsAndEverythingFits)
{
    // 600×200 times the screen's pixels per point, when that is above one.
    std::map<int, std::string> const opening_size = {
        { 48, "600x200" }, // never smaller than 600×200
        { 72, "600x200" },
        { 96, "800x267" },
        { 144, "1201x400" }, // Xvfb's screen at 144 dpi gives 2.001 pixels per point
        { 192, "1600x533" },
    };
    ASSERT_TRUE(opening_size.contains(dpi)) << "run with TEST_DPI of 48, 72, 96, 144 or 192";
    EXPECT_EQ(eval({ "wm", "geometry", "." }), opening_size.at(dpi) + "+100+100");
    int width = eval_int({ "winfo", "width", "." });
    int height = eval_int({ "winfo", "height", "." });
    EXPECT_EQ(std::to_string(width) + "x" + std::to_string(height), opening_size.at(dpi));

    // The prompt's line of text (the second line of the label is empty).
    Rectangle prompt = centred_line(app->selection_label,
        "Welche Zeitzone möchten Sie wählen:", tk::Obj::list({ "Helvetica", 14 }), 1);
    EXPECT_TRUE(prompt.inside(width, height));
    for (char const* letter : { "A", "B", "Z" }) {
        SCOPED_TRACE(letter);
        std::string button = app->button_frame + ".zone_" + letter;
        EXPECT_FALSE(box_of(button).overlaps(prompt)) << "the button covers the prompt";
        // The caption is cut at both sides by the button's width, whatever the density; what
        // shows of it lies inside the window.
        Rectangle caption = centred_line(
            button, eval({ button, "cget", "-text" }), tk::Obj::list({ "Helvetica", 12 }));
        Rectangle shown = { std::max(caption.left, box_of(button).left), caption.top,
            std::min(caption.right, box_of(button).right), caption.bottom };
        EXPECT_TRUE(shown.inside(width, height))
            << shown.left << ',' << shown.top << ' ' << shown.right << ',' << shown.bottom;
    }

    choose_zone("B");
    std::string line = face_text();
    int size = one_by_one::fitted_font_size(24, width, height, [&](int trial_size) {
        return one_by_one::measure_in_trial_font(interp, "Courier", trial_size, line);
    });
    EXPECT_EQ(eval({ app->canvas, "itemcget", *app->id_tag, "-font" }),
        "Courier " + std::to_string(size));
    tk::Font font(interp, tk::Obj::list({ "Courier", size }));
    EXPECT_LE(font.measure(line), width) << "the line fits";
    EXPECT_LE(font.linespace(), height);
    EXPECT_EQ(eval({ app->canvas, "coords", *app->id_tag }),
        std::to_string((width - font.measure(line)) / 2) + ".0 " + std::to_string(height / 2)
            + ".0");
}

// A screen that claims a density far above its size: the window keeps its proportions and
// opens no larger than the screen, and the clock runs in it.
TEST_F(Density, TheWindowNeverOpensLargerThanTheScreen)
{
    int screen_width = eval_int({ "winfo", "screenwidth", "." });
    int screen_height = eval_int({ "winfo", "screenheight", "." });
    int width = eval_int({ "winfo", "width", "." });
    int height = eval_int({ "winfo", "height", "." });
    EXPECT_LE(width, screen_width);
    EXPECT_LE(height, screen_height);
    EXPECT_NEAR(width, 3 * height, 2) << width << 'x' << height;
    EXPECT_EQ(eval({ "wm", "geometry", "." }),
        std::to_string(width) + "x" + std::to_string(height) + "+100+100");
    choose_zone("Z");
    EXPECT_TRUE(face_shows_current_time("Z")) << face_text();
}

}
