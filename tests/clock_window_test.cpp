// The clock in a real window: the selection screen, the zone choice, the face and its refresh.

#include "clock_window/font_fitting.h"
#include "support/clock_fixture.h"
#include "support/font_sorts.h"
#include "support/one_by_one_fitting.h"
#include "support/window_damage.h"
#include "tactical_time/tactical_time.h"
#include "toolkit/canvas.h"
#include "toolkit/font.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>

using namespace std::chrono;

namespace {

class SelectionScreen : public ClockFixture { };

TEST_F(SelectionScreen, MainWindow)
{
    EXPECT_EQ(eval({ "wm", "title", "." }), "Taktische Zeit by https://taktische-zeit.example.org");
    // The size follows the display's density (density_test).
    std::string geometry = eval({ "wm", "geometry", "." });
    EXPECT_TRUE(geometry.ends_with("+100+100")) << geometry;
    EXPECT_EQ(eval({ ".", "cget", "-background" }), "black");
    // Created in this order, so the canvas lies lowest and the version label on top.
    EXPECT_EQ(eval({ "winfo", "children", "." }),
        ".canvas .selection_label .button_frame .version_label");
    EXPECT_EQ(eval({ "winfo", "children", ".button_frame" }),
        ".button_frame.zone_A .button_frame.zone_B .button_frame.zone_Z");
}

TEST_F(SelectionScreen, WidgetsAsConfigured)
{
    struct Expectation {
        char const* path;
        char const* option;
        char const* value;
    };
    Expectation const expectations[] = {
        { ".canvas", "class", "Canvas" },
        { ".canvas", "-background", "black" },
        { ".canvas", "-highlightthickness", "0" },
        { ".selection_label", "class", "Label" },
        { ".selection_label", "-text", "Welche Zeitzone möchten Sie wählen:\n" },
        { ".selection_label", "-foreground", "white" },
        { ".selection_label", "-background", "black" },
        { ".selection_label", "-font", "Helvetica 14" },
        { ".selection_label", "-justify", "center" },
        { ".button_frame", "class", "Frame" },
        { ".button_frame", "-background", "black" },
        { ".button_frame.zone_A", "-text", "A = Winterzeit  ( UTC +1h )" },
        { ".button_frame.zone_B", "-text", "B = Sommerzeit  ( UTC +2h )" },
        { ".button_frame.zone_Z", "-text", "Z = UTC " },
        { ".version_label", "class", "Label" },
        { ".version_label", "-text", "Vers. 1.0" },
        { ".version_label", "-foreground", "white" },
        { ".version_label", "-background", "black" },
        { ".version_label", "-font", "Helvetica 8" },
    };
    for (auto const& e : expectations) {
        std::string value = std::string(e.option) == "class" ? eval({ "winfo", "class", e.path })
                                                             : eval({ e.path, "cget", e.option });
        EXPECT_EQ(value, e.value) << e.path << ' ' << e.option;
    }
    // 18 text units wide, or as many as the widest caption needs, a unit being the width of "0"
    // in the buttons' font: more than 18 here.
    int unit = eval_int({ "font", "measure", "Helvetica 12", "0" });
    int widest = 0;
    for (char const* letter : { "A", "B", "Z" }) {
        std::string caption
            = eval({ std::string(".button_frame.zone_") + letter, "cget", "-text" });
        widest = std::max(widest, eval_int({ "font", "measure", "Helvetica 12", caption }));
    }
    int width = (widest + unit - 1) / unit;
    EXPECT_GT(width, 18);
    for (char const* letter : { "A", "B", "Z" }) {
        std::string button = std::string(".button_frame.zone_") + letter;
        EXPECT_EQ(eval({ "winfo", "class", button }), "Button");
        EXPECT_EQ(eval_int({ button, "cget", "-width" }), width);
        // The focus ring: white around the focused button, black around the others.
        EXPECT_EQ(eval({ button, "cget", "-highlightthickness" }), "2p");
        EXPECT_EQ(eval({ button, "cget", "-highlightcolor" }), "white");
        EXPECT_EQ(eval({ button, "cget", "-highlightbackground" }), "black");
        EXPECT_EQ(eval({ button, "cget", "-height" }), "2");
        EXPECT_EQ(eval({ button, "cget", "-font" }), "Helvetica 12");
        EXPECT_EQ(eval({ "pack", "info", button }),
            "-in .button_frame -anchor center -expand 0 -fill none -ipadx 0 -ipady 0 -padx 0 "
            "-pady 2 -side top");
    }
}

TEST_F(SelectionScreen, Geometry)
{
    EXPECT_EQ(eval({ "pack", "info", ".canvas" }),
        "-in . -anchor center -expand 1 -fill both -ipadx 0 -ipady 0 -padx 0 -pady 0 -side top");
    EXPECT_EQ(eval({ "place", "info", ".selection_label" }),
        "-in . -x 0 -relx 0.5 -y 0 -rely 0.3 -width {} -relwidth {} -height {} -relheight {} "
        "-anchor center -bordermode inside");
    EXPECT_EQ(eval({ "place", "info", ".button_frame" }),
        "-in . -x 0 -relx 0.5 -y 0 -rely 0.7 -width {} -relwidth {} -height {} -relheight {} "
        "-anchor center -bordermode inside");
    EXPECT_EQ(eval({ "place", "info", ".version_label" }),
        "-in . -x 0 -relx 0.98 -y 0 -rely 0.02 -width {} -relwidth {} -height {} -relheight {} "
        "-anchor ne -bordermode inside");
    // The canvas covers the window; the version label's top right corner is at 98 % and 2 %.
    int width = eval_int({ "winfo", "width", "." });
    int height = eval_int({ "winfo", "height", "." });
    EXPECT_EQ(eval_int({ "winfo", "width", ".canvas" }), width);
    EXPECT_EQ(eval_int({ "winfo", "height", ".canvas" }), height);
    EXPECT_EQ(eval_int({ "winfo", "x", ".version_label" })
            + eval_int({ "winfo", "width", ".version_label" }),
        std::lround(0.98 * width));
    EXPECT_EQ(eval_int({ "winfo", "y", ".version_label" }), std::lround(0.02 * height));
}

TEST_F(SelectionScreen, CourierIsMonospaced)
{
    EXPECT_EQ(eval({ "font", "metrics", "Courier 24", "-fixed" }), "1")
        << "Courier resolves to " << eval({ "font", "actual", "Courier 24", "-family" });
}

TEST_F(SelectionScreen, ShowsNoTimeAndIgnoresResizes)
{
    resize(700, 300);
    resize(640, 220);
    EXPECT_TRUE(canvas_items().empty());
    EXPECT_FALSE(app->_last_size.has_value());
    EXPECT_FALSE(app->_allow_resize);
    EXPECT_FALSE(app->refresh_timer.is_pending());
    EXPECT_EQ(app->zone_letter, "Z");
    EXPECT_EQ(app->offset, hours(0));
}

class ZoneChoice : public ClockFixture, public testing::WithParamInterface<char const*> { };

TEST_P(ZoneChoice, HidesTheSelectionForGoodAndStartsTheClock)
{
    std::string zone = GetParam();
    choose_zone(zone.c_str());

    EXPECT_EQ(app->zone_letter, zone);
    EXPECT_EQ(app->offset, tactical_time::zone_offset(zone));
    EXPECT_TRUE(app->_allow_resize);
    EXPECT_TRUE(face_shows_current_time(zone)) << face_text();
    EXPECT_EQ(canvas_items().size(), 5u);
    EXPECT_TRUE(app->refresh_timer.is_pending());
    EXPECT_EQ(eval({ "after", "info" }), "") << "no Tcl timer besides the refresh";

    resize(900, 400);
    resize(600, 200);
    for (auto const& path : { app->selection_label, app->button_frame }) {
        EXPECT_EQ(eval({ "winfo", "manager", path }), "") << path;
        EXPECT_EQ(eval_int({ "winfo", "ismapped", path }), 0) << path;
        EXPECT_EQ(eval_int({ "winfo", "exists", path }), 1) << path << " is hidden, not destroyed";
    }
    EXPECT_EQ(eval_int({ "winfo", "ismapped", app->version_label }), 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneChoice, testing::Values("A", "B", "Z"));

TEST_F(SelectionScreen, TheZoneIsChosenOnceWithTheMouseOrTheKeyboard)
{
    // A second click on another button before the first one's screen is gone.
    eval({ app->button_frame + ".zone_B", "invoke" });
    eval({ app->button_frame + ".zone_Z", "invoke" });
    EXPECT_EQ(app->zone_letter, "B");
    EXPECT_EQ(app->offset, hours(2));
    // The keyboard: a hidden button that had the focus is pressed with Space.
    std::string button_a = app->button_frame + ".zone_A";
    eval({ "focus", "-force", button_a });
    settle();
    for (int press = 0; press < 3; ++press) {
        eval({ "event", "generate", button_a, "<KeyPress-space>" });
        eval({ "event", "generate", button_a, "<KeyRelease-space>" });
        settle();
    }
    EXPECT_EQ(app->zone_letter, "B");
    EXPECT_EQ(app->offset, hours(2));
    EXPECT_TRUE(face_shows_current_time("B")) << face_text();
    EXPECT_EQ(canvas_items().size(), 5u);
}

class ClockFace : public ClockFixture {
protected:
    void SetUp() override { choose_zone("Z"); }

    std::pair<int, int> coords(int item)
    {
        std::istringstream xy(eval({ app->canvas, "coords", item }));
        double x = 0, y = 0;
        xy >> x >> y;
        return { static_cast<int>(x), static_cast<int>(y) };
    }

    // The size that trying every size from 24 upward gives for the current canvas.
    int one_by_one_size()
    {
        std::string line = face_text();
        int w = eval_int({ "winfo", "width", app->canvas });
        int h = eval_int({ "winfo", "height", app->canvas });
        return one_by_one::fitted_font_size(24, w, h, [&](int size) {
            return one_by_one::measure_in_trial_font(interp, "Courier", size, line);
        });
    }
};

// The repaint of an area is one item of the canvas that draws nothing, however often an area is
// repainted.
TEST_F(ClockFace, TheRepaintAreaIsOneItemThatDrawsNothing)
{
    tk::repaint_canvas_area(interp, app->canvas, 0, 10, 50, 60);
    tk::repaint_canvas_area(interp, app->canvas, 5, 20, 70, 80);
    std::string area = eval({ app->canvas, "find", "withtag", "repaint_area" });
    ASSERT_EQ(area.find(' '), std::string::npos) << area;
    EXPECT_EQ(eval({ app->canvas, "type", area }), "rectangle");
    EXPECT_EQ(eval({ app->canvas, "coords", area }), "5.0 20.0 70.0 80.0");
    EXPECT_EQ(eval({ app->canvas, "itemcget", area, "-outline" }), "");
    EXPECT_EQ(eval({ app->canvas, "itemcget", area, "-fill" }), "");
    EXPECT_EQ(canvas_items().size(), 5u) << "the text items stay as they were";
}

TEST_F(ClockFace, FiveItemsInTheirColours)
{
    struct Expected {
        std::optional<int> id;
        std::string text;
        char const* color;
    };
    auto segments = tactical_time::segments_now("Z", hours(0));
    std::vector<Expected> const items {
        { app->id_tag, segments.tag, "lime" },
        { app->id_stdmin, segments.std_min, "yellow" },
        { app->id_monat, segments.month_str, "lime" },
        { app->id_zone, "Z", "yellow" },
        { app->id_year, segments.year_str, "lime" },
    };
    int x = coords(*app->id_tag).first;
    std::string final_font = eval({ app->canvas, "itemcget", *app->id_tag, "-font" });
    tk::Font measure_font(interp, tk::Obj::list({ "Courier", one_by_one_size() }));
    for (auto const& item : items) {
        ASSERT_TRUE(item.id);
        EXPECT_EQ(eval({ app->canvas, "type", *item.id }), "text");
        EXPECT_EQ(eval({ app->canvas, "itemcget", *item.id, "-fill" }), item.color);
        EXPECT_EQ(eval({ app->canvas, "itemcget", *item.id, "-anchor" }), "w");
        EXPECT_EQ(eval({ app->canvas, "itemcget", *item.id, "-font" }), final_font);
        // Each piece starts where the one before it ends, all on the middle line.
        EXPECT_EQ(coords(*item.id), std::pair(x, eval_int({ "winfo", "height", app->canvas }) / 2));
        x += measure_font.measure(eval({ app->canvas, "itemcget", *item.id, "-text" }));
    }
    // The minute may have turned since: compare the pieces that cannot change within a test.
    EXPECT_EQ(eval({ app->canvas, "itemcget", *app->id_zone, "-text" }), "Z");
}

TEST_F(ClockFace, FitsAndCentresAtEverySize)
{
    auto ids = item_ids();
    std::pair<int, int> const sizes[] = { { 600, 200 }, { 1500, 300 }, { 2000, 120 }, { 333, 777 },
        { 1920, 1080 }, { 3840, 2160 }, { 600, 200 } };
    for (auto [w, h] : sizes) {
        resize(w, h);
        int size = one_by_one_size();
        EXPECT_EQ(eval({ app->canvas, "itemcget", *app->id_tag, "-font" }),
            "Courier " + std::to_string(size))
            << w << 'x' << h;
        tk::Font font(interp, tk::Obj::list({ "Courier", size }));
        int total = font.measure(face_text());
        EXPECT_EQ(coords(*app->id_tag), std::pair((w - total) / 2, h / 2)) << w << 'x' << h;
        EXPECT_EQ(item_ids(), ids) << "items are reused, never made anew";
        EXPECT_EQ(canvas_items().size(), 5u);
    }
}

TEST_F(ClockFace, NarrowCanvasCutsTheLineOffAtBothSides)
{
    // An odd overhang: the start must be rounded down, not towards zero.
    resize(101, 200);
    EXPECT_EQ(eval({ app->canvas, "itemcget", *app->id_tag, "-font" }), "Courier 24");
    tk::Font font(interp, tk::Obj::list({ "Courier", 24 }));
    int overhang = 101 - font.measure(face_text());
    ASSERT_LT(overhang, 0);
    ASSERT_NE(overhang % 2, 0);
    EXPECT_EQ(coords(*app->id_tag).first, (overhang - 1) / 2);
}

TEST_F(ClockFace, SameSizeAgainDoesNotRedraw)
{
    // The last notification may be the version label's own: any pair counts as it came.
    resize(620, 210);
    ASSERT_TRUE(app->_last_size);
    auto last = *app->_last_size;
    eval({ app->canvas, "coords", *app->id_tag, 0, 0 });
    app->on_resize({ last.first, last.second });
    settle();
    EXPECT_EQ(coords(*app->id_tag), std::pair(0, 0));

    // Any other size redraws, as soon as the events pending now are handled.
    app->on_resize({ last.first + 1, last.second });
    EXPECT_EQ(app->_last_size, std::pair(last.first + 1, last.second));
    settle();
    EXPECT_NE(coords(*app->id_tag), std::pair(0, 0));
}

TEST_F(ClockFace, ABurstOfSizesCostsOneRedraw)
{
    count_redraws();
    for (int i = 0; i < 2000; ++i)
        app->on_resize({ 500 + i, 150 + i % 300 });
    // Nothing drawn yet: the redraw waits for the burst to end.
    EXPECT_EQ(redraws, 0);
    EXPECT_TRUE(app->resize_redraw.is_pending());
    EXPECT_EQ(app->_last_size, std::pair(2499, 150 + 1999 % 300));
    settle();
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(app->resize_redraw.is_pending());
    EXPECT_TRUE(app->refresh_timer.is_pending());
}

TEST_F(ClockFace, OneRefreshPerSecondAfterABurstOfResizes)
{
    for (int i = 0; i < 40; ++i) {
        eval({ "wm", "geometry", ".",
            std::to_string(500 + 17 * i) + "x" + std::to_string(150 + 9 * i) });
        interp.process_pending_events();
    }
    settle();
    EXPECT_TRUE(app->refresh_timer.is_pending());
    EXPECT_EQ(eval({ "after", "info" }), "");
    count_redraws();
    pump_for(milliseconds(3500));
    // One cycle gives three or four refreshes in 3.5 s; two cycles would give six or more.
    EXPECT_GE(redraws, 2);
    EXPECT_LE(redraws, 4);
    EXPECT_TRUE(app->refresh_timer.is_pending());
}

TEST_F(ClockFace, TrialFontsDoNotOutliveTheRedraw)
{
    resize(1200, 400);
    resize(600, 200);
    pump_for(milliseconds(1200));
    int size = shown_font_size();
    // The size the items show is shared; the size above it, which every redraw tries, was
    // freed again and is made anew.
    int before = font_sorts();
    {
        tk::Font shown(interp, tk::Obj::list({ "Courier", size }));
    }
    EXPECT_EQ(font_sorts(), before) << "the shown font is shared";
    {
        tk::Font above(interp, tk::Obj::list({ "Courier", size + 1 }));
    }
    EXPECT_EQ(font_sorts(), before + 1) << "the trial font outlived its redraw";
}

// A refresh within the same minute at the same size changes no item, so that the X server
// draws nothing, and makes one font: the size above the one shown.
TEST_F(ClockFace, ARefreshThatChangesNothingCostsOneFontAndNoDrawing)
{
    auto items_state = [&] {
        std::vector<std::string> state;
        for (auto id : item_ids()) {
            state.push_back(eval({ app->canvas, "itemcget", *id, "-font" }) + " "
                + eval({ app->canvas, "coords", *id }));
        }
        return state;
    };
    for (auto [w, h] : { std::pair(800, 267), std::pair(3840, 2160), std::pair(1111, 333) }) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize(w, h);
        WindowDamage damage(std::strtoul(eval({ "winfo", "id", app->canvas }).c_str(), nullptr, 0));
        // What the resize drew, or an exposure, may come in late on a busy machine: a refresh
        // is held to drawing nothing when it does so in one of three tries, each after a
        // quiet moment. A refresh that changes an item draws every time.
        int drawn = -1, fonts_made = 0;
        for (int attempt = 0; attempt < 3 && drawn != 0; ++attempt) {
            for (int round = 0; round < 30 && damage.changes() > 0; ++round) {
                pump_for(milliseconds(100));
                settle();
            }
            std::string face = face_text();
            auto items = items_state();
            int chosen = fonts_chosen();
            app->update_time();
            settle();
            if (face_text() != face) {
                --attempt; // the minute turned meanwhile: the face had to change
                continue;
            }
            fonts_made = fonts_chosen() - chosen;
            drawn = damage.changes();
            EXPECT_EQ(items_state(), items);
        }
        EXPECT_EQ(fonts_made, 1) << "fonts made";
        EXPECT_EQ(drawn, 0) << "the X server drew into the canvas";
    }
}

TEST_F(ClockFace, ANewSizeStillRedrawsTheFace)
{
    resize(800, 267);
    WindowDamage damage(std::strtoul(eval({ "winfo", "id", app->canvas }).c_str(), nullptr, 0));
    int size = shown_font_size();
    resize(1600, 533);
    EXPECT_GT(shown_font_size(), size);
    EXPECT_GT(damage.changes(), 0);
}

TEST_F(ClockFace, AFailedDrawingIsReportedOnceAndTheClockGoesOn)
{
    std::ostringstream errors;
    auto* standard_error = std::cerr.rdbuf(errors.rdbuf());
    std::string const canvas = app->canvas;
    // Two refreshes fail: the canvas the drawing asks for is not there.
    app->canvas = ".no_such_canvas";
    count_redraws();
    bool failed_twice = pump_until([&] { return errors.str().size() > 0 && redraws >= 2; });
    app->canvas = canvas;
    std::string toplevels = eval({ "winfo", "children", "." });
    pump_for(milliseconds(1100));
    std::cerr.rdbuf(standard_error);

    ASSERT_TRUE(failed_twice) << errors.str();
    EXPECT_EQ(errors.str(), "taktische-zeit: bad window path name \".no_such_canvas\"\n");
    EXPECT_TRUE(app->refresh_timer.is_pending());
    EXPECT_TRUE(face_shows_current_time("Z")) << face_text();
    EXPECT_EQ(toplevels, ".canvas .selection_label .button_frame .version_label") << "no dialog";
}

}
