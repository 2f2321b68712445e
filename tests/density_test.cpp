// The first screen at the display densities of common screens: the window grows with the
// fonts, so that the prompt, the three zone buttons and then the face all fit, each caption
// shows whole, and the focused button can be seen. Each run has an X server of its own at the
// density in TEST_DPI (tests/own_x_server.sh), so nothing else lies on the window whose pixels
// it reads back.

#include "clock_window/font_fitting.h"
#include "support/clock_fixture.h"
#include "support/one_by_one_fitting.h"
#include "support/window_pixels.h"
#include "toolkit/font.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tk.h>
#include <vector>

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
    // 14 March 2026, 09:05 UTC.
    Density()
        : ClockFixture(std::chrono::sys_days(std::chrono::March / 14 / 2026) + std::chrono::hours(9)
            + std::chrono::minutes(5))
    { }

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

    // A widget's option that is a distance, in pixels.
    int pixels_of(std::string const& path, char const* option)
    {
        return eval_int({ "winfo", "pixels", path, eval({ path, "cget", option }) });
    }

    // The pixels of a rectangle of the main window as the screen shows them, row by row: of
    // the part of it that lies inside the window.
    struct Picture {
        Rectangle box;
        std::vector<unsigned long> pixels;
        unsigned long at(int x, int y) const
        {
            return pixels[(y - box.top) * (box.right - box.left) + (x - box.left)];
        }
    };
    Picture picture_of(Rectangle box)
    {
        settle();
        Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
        Window window = window_id(interp, ".");
        box = { std::max(box.left, 0), std::max(box.top, 0),
            std::min(box.right, eval_int({ "winfo", "width", "." })),
            std::min(box.bottom, eval_int({ "winfo", "height", "." })) };
        return { box,
            window_pixels(
                display, window, box.left, box.top, box.right - box.left, box.bottom - box.top) };
    }

    int dpi = std::atoi(std::getenv("TEST_DPI") ? std::getenv("TEST_DPI") : "0");
};

std::string zone_button(char const* letter)
{
    return std::string(".button_frame.zone_") + letter;
}

constexpr unsigned long black = 0x000000, white = 0xffffff;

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
    Rectangle prompt = centred_line(selection_label,
        "Welche Zeitzone möchten Sie wählen:", tk::Obj::list({ "Helvetica", 14 }), 1);
    EXPECT_TRUE(prompt.inside(width, height));
    for (char const* letter : { "A", "B", "Z" }) {
        SCOPED_TRACE(letter);
        std::string button = button_frame + ".zone_" + letter;
        EXPECT_FALSE(box_of(button).overlaps(prompt)) << "the button covers the prompt";
        Rectangle caption = centred_line(
            button, eval({ button, "cget", "-text" }), tk::Obj::list({ "Helvetica", 12 }));
        EXPECT_TRUE(caption.inside(width, height))
            << caption.left << ',' << caption.top << ' ' << caption.right << ',' << caption.bottom;
    }

    choose_zone("B");
    std::string line = face_text();
    int size = one_by_one::fitted_font_size(24, width, height, [&](int trial_size) {
        return one_by_one::measure_in_trial_font(interp, "Courier", trial_size, line);
    });
    EXPECT_EQ(eval({ canvas, "itemcget", tag_item(), "-font" }), "Courier " + std::to_string(size));
    tk::Font font(interp, tk::Obj::list({ "Courier", size }));
    EXPECT_LE(font.measure(line), width) << "the line fits";
    EXPECT_LE(font.linespace(), height);
    EXPECT_EQ(eval({ canvas, "coords", tag_item() }),
        std::to_string((width - font.measure(line)) / 2) + ".0 " + std::to_string(height / 2)
            + ".0");
}

// A screen that claims a density far above its size, a small screen, or one so wide that its
// height bounds the window: the window keeps its proportions, opens no larger than the screen
// and wholly on it, shrunk only as far as the screen needs (one side as long as the screen's),
// and the clock runs in it.
TEST_F(Density, TheWindowNeverOpensLargerThanTheScreen)
{
    int screen_width = eval_int({ "winfo", "screenwidth", "." });
    int screen_height = eval_int({ "winfo", "screenheight", "." });
    int width = eval_int({ "winfo", "width", "." });
    int height = eval_int({ "winfo", "height", "." });
    EXPECT_LE(width, screen_width);
    EXPECT_LE(height, screen_height);
    // 600×200 times the pixels per point, unless the screen is too small for that.
    double points = std::max(1.0, std::stod(eval({ "tk", "scaling" })));
    bool shrunk = width < std::lround(600 * points);
    EXPECT_EQ(shrunk,
        std::lround(600 * points) > screen_width || std::lround(200 * points) > screen_height)
        << "a screen of " << screen_width << 'x' << screen_height << " at " << points
        << " pixels per point";
    if (shrunk) {
        EXPECT_TRUE(width == screen_width || height == screen_height) << width << 'x' << height;
    }
    EXPECT_NEAR(width, 3 * height, 2) << width << 'x' << height;
    // 100 pixels from the top left corner where the window fits so, nearer where it does not:
    // the whole window lies on the screen.
    int left = std::min(100, screen_width - width);
    int top = std::min(100, screen_height - height);
    EXPECT_EQ(eval({ "wm", "geometry", "." }),
        std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+"
            + std::to_string(top));
    EXPECT_EQ(eval_int({ "winfo", "rootx", "." }), left);
    EXPECT_EQ(eval_int({ "winfo", "rooty", "." }), top);
    choose_zone("Z");
    EXPECT_EQ(face_text(), "140905marZ26");
}

// The buttons are as many text units wide as the widest caption needs in the package's fonts,
// and never fewer than 18; a unit, the width of "0", grows with the density in whole pixels.
TEST_F(Density, ButtonsAsWideAsTheWidestCaptionNeeds)
{
    std::map<int, int> const text_units = { { 72, 23 }, { 96, 23 }, { 144, 24 }, { 192, 24 } };
    ASSERT_TRUE(text_units.contains(dpi)) << "run with TEST_DPI of 72, 96, 144 or 192";
    for (char const* letter : { "A", "B", "Z" })
        EXPECT_EQ(eval_int({ zone_button(letter), "cget", "-width" }), text_units.at(dpi))
            << letter;
}

// Each caption shows whole: its line lies inside the button's ring and border, and on the screen
// no glyph runs into the edge of the button's face, as a caption cut off by the border does.
TEST_F(Density, EveryCaptionShowsWhole)
{
    for (char const* letter : { "A", "B", "Z" }) {
        SCOPED_TRACE(letter);
        std::string button = zone_button(letter);
        int edge = pixels_of(button, "-highlightthickness") + pixels_of(button, "-borderwidth");
        Rectangle box = box_of(button);
        Rectangle face = { box.left + edge, box.top + edge, box.right - edge, box.bottom - edge };
        Rectangle caption = centred_line(
            button, eval({ button, "cget", "-text" }), tk::Obj::list({ "Helvetica", 12 }));
        EXPECT_GE(caption.left, face.left);
        EXPECT_LE(caption.right, face.right);

        Picture picture = picture_of(face);
        unsigned long face_colour = picture.at(face.left, face.top);
        int ink_at_the_edges = 0;
        for (int y = caption.top; y < caption.bottom; ++y) {
            ink_at_the_edges += picture.at(face.left, y) != face_colour;
            ink_at_the_edges += picture.at(face.right - 1, y) != face_colour;
        }
        EXPECT_EQ(ink_at_the_edges, 0);
    }
}

// The focused zone button wears a white ring around it; the others, and all three when none has
// the focus, a black one on the black frame, so that the screen looks as it does without a ring.
// Inside the ring focus changes nothing.
TEST_F(Density, FocusedButtonWearsAWhiteRing)
{
    int ring = pixels_of(zone_button("A"), "-highlightthickness");
    EXPECT_GE(ring, 2) << "a ring a person can see";
    auto in_ring = [&](Rectangle const& box, int x, int y) {
        return x < box.left + ring || x >= box.right - ring || y < box.top + ring
            || y >= box.bottom - ring;
    };
    std::map<std::string, Picture> unfocused;
    auto expect_rings = [&](std::string const& focused) {
        for (char const* letter : { "A", "B", "Z" }) {
            std::string button = zone_button(letter);
            Rectangle box = box_of(button);
            Picture picture = picture_of(box);
            if (!unfocused.contains(button))
                unfocused.emplace(button, picture);
            int ring_pixels = 0, in_colour = 0, changed_inside = 0;
            for (int y = picture.box.top; y < picture.box.bottom; ++y) {
                for (int x = picture.box.left; x < picture.box.right; ++x) {
                    unsigned long pixel = picture.at(x, y);
                    if (in_ring(box, x, y)) {
                        ++ring_pixels;
                        in_colour += pixel == (button == focused ? white : black);
                    } else {
                        changed_inside += pixel != unfocused.at(button).at(x, y);
                    }
                }
            }
            EXPECT_EQ(in_colour, ring_pixels) << button << " with the focus on " << focused;
            EXPECT_EQ(changed_inside, 0) << button << " with the focus on " << focused;
        }
    };
    EXPECT_EQ(eval({ "focus" }), "");
    expect_rings("none");
    for (char const* letter : { "A", "B", "Z", "A" }) {
        eval({ "focus", "-force", zone_button(letter) });
        ASSERT_TRUE(pump_until([&] { return eval({ "focus" }) == zone_button(letter); }));
        expect_rings(zone_button(letter));
    }
    eval({ "focus", "-force", "." });
    ASSERT_TRUE(pump_until([&] { return eval({ "focus" }) == "."; }));
    expect_rings("none");
}

// The opening size and sizes above it: each height from the opening one to a third more (the
// placer rounds 70 % of the height, so each height is a case of its own), wider windows, and
// one twice as large.
std::vector<std::pair<int, int>> sizes_from(int width, int height)
{
    std::vector<std::pair<int, int>> sizes;
    for (int h = height; h <= height * 4 / 3; ++h)
        sizes.emplace_back(width, h);
    sizes.emplace_back(width * 3 / 2, height);
    sizes.emplace_back(width * 2, height * 2);
    return sizes;
}

// From the opening size up, the prompt and the three buttons with their focus rings lie whole
// inside the window, with a ring's width to spare, and apart from each other. They keep their
// places (prompt at 30 %, buttons at 70 % of the height) wherever those fit; where the window is
// too low for the buttons at 70 %, they rise just so far that they keep the ring's width above
// the window's bottom.
TEST_F(Density, SelectionLiesWholeInTheWindowFromTheOpeningSizeUp)
{
    int ring = pixels_of(zone_button("Z"), "-highlightthickness");
    EXPECT_EQ(eval({ "place", "info", ".selection_label" }),
        "-in . -x 0 -relx 0.5 -y 0 -rely 0.3 -width {} -relwidth {} -height {} -relheight {} "
        "-anchor center -bordermode inside");
    for (auto size :
        sizes_from(eval_int({ "winfo", "width", "." }), eval_int({ "winfo", "height", "." }))) {
        // Named, not bound: clang before 16 lets no lambda capture a structured binding.
        int const width = size.first, height = size.second;
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        resize(width, height);
        auto inside_with_a_ring_to_spare = [&](Rectangle const& box) {
            return box.left >= ring && box.top >= ring && box.right <= width - ring
                && box.bottom <= height - ring;
        };
        Rectangle prompt = centred_line(".selection_label",
            "Welche Zeitzone möchten Sie wählen:", tk::Obj::list({ "Helvetica", 14 }), 1);
        EXPECT_TRUE(inside_with_a_ring_to_spare(prompt));
        for (char const* letter : { "A", "B", "Z" }) {
            Rectangle button = box_of(zone_button(letter));
            EXPECT_TRUE(inside_with_a_ring_to_spare(button))
                << letter << ": " << button.top << ".." << button.bottom;
            EXPECT_FALSE(button.overlaps(prompt)) << letter << " covers the prompt";
        }

        Rectangle frame = box_of(".button_frame");
        int frame_height = frame.bottom - frame.top;
        int top_at_70 = static_cast<int>(std::lround(0.7 * height)) - frame_height / 2;
        if (top_at_70 + frame_height <= height - ring)
            EXPECT_EQ(frame.top, top_at_70) << "the buttons left their place at 70 %";
        else
            EXPECT_EQ(frame.bottom, height - ring) << "the buttons rose more than they needed";
        EXPECT_NEAR(frame.left + frame.right, width, 1) << "the buttons are centred";
    }
}

// What the screen shows below the lowest button, Z, with the focus on it: black rows, a ring's
// width of them at least, to the window's bottom, and its white ring whole around it. Rows that
// Tk does not paint, or a ring cut off by the window's edge, show here.
TEST_F(Density, SelectionShowsTheFocusedZButtonsRingWholeAndBlackBelowIt)
{
    int opening_width = eval_int({ "winfo", "width", "." });
    int opening_height = eval_int({ "winfo", "height", "." });
    std::string z = zone_button("Z");
    int ring = pixels_of(z, "-highlightthickness");
    eval({ "focus", "-force", z });
    ASSERT_TRUE(pump_until([&] { return eval({ "focus" }) == z; }));
    for (int height : { opening_height, opening_height + 1, opening_height + 2 }) {
        SCOPED_TRACE(height);
        resize(opening_width, height);
        Rectangle box = box_of(z);
        Picture window = picture_of({ 0, 0, opening_width, height });
        ASSERT_EQ(window.pixels.size(), static_cast<size_t>(opening_width * height));

        EXPECT_TRUE(box.inside(opening_width, height));
        int white_ring = 0;
        for (int y = std::max(box.top, 0); y < std::min(box.bottom, height); ++y) {
            for (int x = std::max(box.left, 0); x < std::min(box.right, opening_width); ++x) {
                bool in_ring = x < box.left + ring || x >= box.right - ring || y < box.top + ring
                    || y >= box.bottom - ring;
                white_ring += in_ring && window.at(x, y) == white;
            }
        }
        int width = box.right - box.left, ring_height = box.bottom - box.top;
        EXPECT_EQ(white_ring, 2 * ring * (width + ring_height) - 4 * ring * ring)
            << "the ring is cut or not white";

        // The rows below the button, and the window's last rows, a ring's width of them.
        int not_black = 0;
        for (int y = std::min(box.bottom, height - ring); y < height; ++y) {
            for (int x = 0; x < opening_width; ++x)
                not_black += window.at(x, y) != black;
        }
        EXPECT_EQ(not_black, 0) << "below the Z button";
    }
}

}
