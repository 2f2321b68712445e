// The clock in a real window: the selection screen, the zone choice, the face and its refresh.

#include "clock_window/font_fitting.h"
#include "support/captured_standard_error.h"
#include "support/clock_fixture.h"
#include "support/font_sorts.h"
#include "support/loop_waits.h"
#include "support/one_by_one_fitting.h"
#include "support/window_damage.h"
#include "support/window_pixels.h"
#include "toolkit/canvas.h"
#include "toolkit/font.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace std::chrono;

namespace {

// 31 December 2025, 23:30 UTC: in zones A and B the new year has begun.
sys_seconds const new_years_eve = sys_days(2025y / December / 31) + 23h + 30min;
// 14 March 2026, 09:05 UTC.
sys_seconds const a_march_morning = sys_days(2026y / March / 14) + 9h + 5min;

// Each test starts the wall clock at a known instant, so that the face shows a known line.
class SelectionScreen : public ClockFixture {
protected:
    SelectionScreen()
        : ClockFixture(new_years_eve)
    { }
};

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
    // in the buttons' font: 23 in the package's fonts at 96 dpi (density_test has the other
    // densities).
    int const width = 23;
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
    // Large enough for the buttons at their place at 70 % (density_test: lower windows).
    resize(1200, 600);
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

// At rest the selection screen costs nothing: no timer is pending, and the event loop sleeps
// until something happens (here a pipe that another thread writes to after 500 ms), waking at
// most for an event of the X server's that came in late, where a loop that woke without cause
// would take all of a core, hundreds of thousands of waits.
TEST_F(SelectionScreen, AtRestTheEventLoopSleeps)
{
    EXPECT_EQ(eval({ "after", "info" }), "");
    EXPECT_LE(waits_without_a_timer(milliseconds(500)), 5);
}

TEST_F(SelectionScreen, ShowsNoTimeAndIgnoresResizes)
{
    resize(700, 300);
    resize(640, 220);
    app->on_resize({ 640, 220 });
    EXPECT_FALSE(refreshes_by_itself());
    EXPECT_TRUE(canvas_items().empty());

    // Nothing was recorded: the first notification after the choice redraws, whatever size it
    // gives.
    choose_zone("Z");
    // Just after a refresh, when the next one is a second away.
    count_redraws();
    int const refreshed = redraws;
    ASSERT_TRUE(pump_until([&] { return redraws > refreshed; }, milliseconds(1500)));
    int const before = redraws;
    app->on_resize({ 640, 220 });
    settle();
    EXPECT_EQ(redraws, before + 1);
}

// A zone and the line it shows at the instant the tests start at.
struct ZoneLine {
    char const* zone;
    char const* line;
};

void PrintTo(ZoneLine const& zone_line, std::ostream* out)
{
    *out << zone_line.zone << ' ' << zone_line.line;
}

class ZoneChoice : public SelectionScreen, public testing::WithParamInterface<ZoneLine> { };

TEST_P(ZoneChoice, HidesTheSelectionAndStartsTheClock)
{
    auto [zone, line] = GetParam();
    choose_zone(zone);

    EXPECT_EQ(face_text(), line);
    EXPECT_EQ(canvas_items().size(), 5u);
    EXPECT_EQ(eval({ "after", "info" }), "") << "no Tcl timer besides the refresh";

    // A new size refits the line.
    std::string font = eval({ ".canvas", "itemcget", canvas_items().at(0), "-font" });
    resize(900, 400);
    EXPECT_NE(eval({ ".canvas", "itemcget", canvas_items().at(0), "-font" }), font);
    resize(600, 200);
    for (auto const& path : { selection_label, button_frame }) {
        EXPECT_EQ(eval({ "winfo", "manager", path }), "") << path;
        EXPECT_EQ(eval_int({ "winfo", "ismapped", path }), 0) << path;
        EXPECT_EQ(eval_int({ "winfo", "exists", path }), 1) << path << " is hidden, not destroyed";
    }
    EXPECT_EQ(eval_int({ "winfo", "ismapped", version_label }), 1);
    // The refresh is armed: the next second redraws.
    count_redraws();
    EXPECT_TRUE(pump_until([&] { return redraws > 0; }, milliseconds(1500)));
    EXPECT_EQ(face_text(), line);
}

INSTANTIATE_TEST_SUITE_P(Zones, ZoneChoice,
    testing::Values(ZoneLine { "A", "010030janA26" }, ZoneLine { "B", "010130janB26" },
        ZoneLine { "Z", "312330decZ25" }),
    [](auto const& info) { return std::string(info.param.zone); });

// A first zone, a second one chosen after it, and the line the first one shows.
struct TwoChoices {
    char const* first;
    char const* second;
    char const* line;
};

void PrintTo(TwoChoices const& choices, std::ostream* out)
{
    *out << choices.first << " then " << choices.second;
}

class TheZoneIsChosenOnce : public SelectionScreen,
                            public testing::WithParamInterface<TwoChoices> { };

TEST_P(TheZoneIsChosenOnce, ByMouseOrKeyboard)
{
    auto [first, second, line] = GetParam();
    auto button = [](char const* letter) { return std::string(".button_frame.zone_") + letter; };
    // A second click on another button before the first one's screen is gone.
    eval({ button(first), "invoke" });
    eval({ button(second), "invoke" });
    settle();
    EXPECT_EQ(face_text(), line);
    // The keyboard: a hidden button that had the focus is pressed with Space.
    eval({ "focus", "-force", button(second) });
    settle();
    for (int press = 0; press < 3; ++press) {
        eval({ "event", "generate", button(second), "<KeyPress-space>" });
        eval({ "event", "generate", button(second), "<KeyRelease-space>" });
        settle();
    }
    EXPECT_EQ(face_text(), line);
    EXPECT_EQ(canvas_items().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Zones, TheZoneIsChosenOnce,
    testing::Values(TwoChoices { "B", "Z", "010130janB26" },
        TwoChoices { "Z", "B", "312330decZ25" }, TwoChoices { "Z", "A", "312330decZ25" },
        TwoChoices { "A", "Z", "010030janA26" }),
    [](auto const& info) { return std::string(info.param.first) + "_then_" + info.param.second; });

class ClockFace : public ClockFixture {
protected:
    ClockFace()
        : ClockFixture(a_march_morning)
    { }
    void SetUp() override { choose_zone("Z"); }

    std::pair<int, int> coords(int item)
    {
        std::istringstream xy(eval({ canvas, "coords", item }));
        double x = 0, y = 0;
        xy >> x >> y;
        return { static_cast<int>(x), static_cast<int>(y) };
    }

    // The size that trying every size from 24 upward gives for the current canvas.
    int one_by_one_size()
    {
        std::string line = face_text();
        int w = eval_int({ "winfo", "width", canvas });
        int h = eval_int({ "winfo", "height", canvas });
        return one_by_one::fitted_font_size(24, w, h, [&](int size) {
            return one_by_one::measure_in_trial_font(interp, "Courier", size, line);
        });
    }
};

// The repaint of an area is one item of the canvas that draws nothing, however often an area is
// repainted.
TEST_F(ClockFace, TheRepaintAreaIsOneItemThatDrawsNothing)
{
    tk::repaint_canvas_area(interp, canvas, 0, 10, 50, 60);
    tk::repaint_canvas_area(interp, canvas, 5, 20, 70, 80);
    std::string area = eval({ canvas, "find", "withtag", "repaint_area" });
    ASSERT_EQ(area.find(' '), std::string::npos) << area;
    EXPECT_EQ(eval({ canvas, "type", area }), "rectangle");
    EXPECT_EQ(eval({ canvas, "coords", area }), "5.0 20.0 70.0 80.0");
    EXPECT_EQ(eval({ canvas, "itemcget", area, "-outline" }), "");
    EXPECT_EQ(eval({ canvas, "itemcget", area, "-fill" }), "");
    EXPECT_EQ(canvas_items().size(), 5u) << "the text items stay as they were";
}

TEST_F(ClockFace, FiveItemsInTheirColours)
{
    struct Expected {
        char const* text;
        char const* color;
    };
    // Day, hour and minute, month, zone and year, in the order they were made.
    Expected const expected[] = {
        { "14", "lime" },
        { "0905", "yellow" },
        { "mar", "lime" },
        { "Z", "yellow" },
        { "26", "lime" },
    };
    auto items = canvas_items();
    ASSERT_EQ(items.size(), std::size(expected));
    int x = coords(items[0]).first;
    std::string final_font = eval({ canvas, "itemcget", items[0], "-font" });
    tk::Font measure_font(interp, tk::Obj::list({ "Courier", one_by_one_size() }));
    for (std::size_t i = 0; i < items.size(); ++i) {
        int item = items[i];
        EXPECT_EQ(eval({ canvas, "type", item }), "text");
        EXPECT_EQ(eval({ canvas, "itemcget", item, "-text" }), expected[i].text);
        EXPECT_EQ(eval({ canvas, "itemcget", item, "-fill" }), expected[i].color);
        EXPECT_EQ(eval({ canvas, "itemcget", item, "-anchor" }), "w");
        EXPECT_EQ(eval({ canvas, "itemcget", item, "-font" }), final_font);
        // Each piece starts where the one before it ends, all on the middle line.
        EXPECT_EQ(coords(item), std::pair(x, eval_int({ "winfo", "height", canvas }) / 2));
        x += measure_font.measure(expected[i].text);
    }
}

TEST_F(ClockFace, FitsAndCentresAtEverySize)
{
    auto ids = canvas_items();
    std::pair<int, int> const sizes[] = { { 600, 200 }, { 1500, 300 }, { 2000, 120 }, { 333, 777 },
        { 1920, 1080 }, { 3840, 2160 }, { 600, 200 } };
    for (auto [w, h] : sizes) {
        resize(w, h);
        int size = one_by_one_size();
        EXPECT_EQ(
            eval({ canvas, "itemcget", tag_item(), "-font" }), "Courier " + std::to_string(size))
            << w << 'x' << h;
        tk::Font font(interp, tk::Obj::list({ "Courier", size }));
        int total = font.measure(face_text());
        EXPECT_EQ(coords(tag_item()), std::pair((w - total) / 2, h / 2)) << w << 'x' << h;
        EXPECT_EQ(canvas_items(), ids) << "items are reused, never made anew";
        EXPECT_EQ(canvas_items().size(), 5u);
    }
}

TEST_F(ClockFace, NarrowCanvasCutsTheLineOffAtBothSides)
{
    // An odd overhang: the start must be rounded down, not towards zero.
    resize(101, 200);
    EXPECT_EQ(eval({ canvas, "itemcget", tag_item(), "-font" }), "Courier 24");
    tk::Font font(interp, tk::Obj::list({ "Courier", 24 }));
    int overhang = 101 - font.measure(face_text());
    ASSERT_LT(overhang, 0);
    ASSERT_NE(overhang % 2, 0);
    EXPECT_EQ(coords(tag_item()).first, (overhang - 1) / 2);
}

TEST_F(ClockFace, SameSizeAgainDoesNotRedraw)
{
    resize(620, 210);
    // Size notifications as the main window's binding passes them on.
    auto notify = [&](int width, int height) {
        eval({ "taktische_zeit_on_resize", width, height });
    };
    count_redraws();
    // The one-second refresh redraws too: a round starts just after a refresh, when the next one
    // is a second away, and counts only when it ended well before.
    int rounds = 0;
    for (int attempt = 0; attempt < 5 && rounds == 0; ++attempt) {
        int before = redraws;
        ASSERT_TRUE(pump_until([&] { return redraws > before; }, milliseconds(1500)));
        auto refreshed = last_redraw;
        int const width = 630 + attempt;
        notify(width, 210); // a pair that the last notification cannot have been
        settle();
        int const drawn = redraws;
        notify(width, 210);
        settle();
        int same_size_redraws = redraws - drawn;

        // Any other size redraws, as soon as the events pending now are handled.
        notify(width + 1, 210);
        settle();
        int other_size_redraws = redraws - drawn - same_size_redraws;
        if (steady_clock::now() - refreshed > milliseconds(700))
            continue;
        ++rounds;
        EXPECT_EQ(drawn, before + 2) << "a new size redraws once";
        EXPECT_EQ(same_size_redraws, 0);
        EXPECT_EQ(other_size_redraws, 1);
    }
    EXPECT_EQ(rounds, 1) << "no round ended within 700 ms of a refresh";
}

TEST_F(ClockFace, ABurstOfSizesCostsOneRedraw)
{
    ASSERT_TRUE(refreshes_by_itself());
    int const before = redraws;
    for (int i = 0; i < 2000; ++i)
        app->on_resize({ 500 + i, 150 + i % 300 });
    // Nothing drawn yet: the redraw waits for the burst to end.
    EXPECT_EQ(redraws, before);
    settle();
    EXPECT_EQ(redraws, before + 1);
    // The burst's last size is the one recorded: it draws nothing again.
    app->on_resize({ 2499, 150 + 1999 % 300 });
    settle();
    EXPECT_EQ(redraws, before + 1);
    EXPECT_TRUE(refreshes_by_itself());
}

TEST_F(ClockFace, OneRefreshPerSecondAfterABurstOfResizes)
{
    for (int i = 0; i < 40; ++i) {
        eval({ "wm", "geometry", ".",
            std::to_string(500 + 17 * i) + "x" + std::to_string(150 + 9 * i) });
        interp.process_pending_events();
    }
    settle();
    EXPECT_EQ(eval({ "after", "info" }), "");
    count_redraws();
    pump_for(milliseconds(3500));
    // One cycle gives three or four refreshes in 3.5 s; two cycles would give six or more.
    EXPECT_GE(redraws, 2);
    EXPECT_LE(redraws, 4);
    EXPECT_TRUE(refreshes_by_itself());
}

// Every font that a redraw opens to try a size in is closed again when the redraw ends, at a
// new size (where the items' font changes too) as at the same size again; and the toolkit holds
// no font of a size tried: the size the items show is shared with them, the size above it is
// made anew.
TEST_F(ClockFace, TrialFontsDoNotOutliveTheRedraw)
{
    resize(1200, 400);
    settle();
    auto expect_all_closed_after = [&](std::function<void()> const& redraw) {
        int const opened = xft_fonts_opened(), closed = xft_fonts_closed();
        redraw();
        EXPECT_GE(xft_fonts_opened() - opened, 1) << "the redraw tried no size";
        EXPECT_EQ(xft_fonts_closed() - closed, xft_fonts_opened() - opened)
            << "fonts the redraw left open";
    };
    for (auto size : { std::pair(600, 200), std::pair(1111, 333) }) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        expect_all_closed_after([&] {
            eval({ "wm", "geometry", ".",
                std::to_string(size.first) + "x" + std::to_string(size.second) });
            settle();
        });
        expect_all_closed_after([&] { app->update_time(); });
    }
    int size = shown_font_size();
    int before = font_sorts();
    {
        tk::Font shown(interp, tk::Obj::list({ "Courier", size }));
    }
    EXPECT_EQ(font_sorts(), before) << "the shown font is shared";
    {
        tk::Font above(interp, tk::Obj::list({ "Courier", size + 1 }));
    }
    EXPECT_EQ(font_sorts(), before + 1) << "the toolkit holds a font of a size tried";
}

// A refresh within the same minute at the same size changes no item, so that the X server
// draws nothing, and opens one font: the size above the one shown, for which fontconfig is
// asked at most once.
TEST_F(ClockFace, ARefreshOfNothingNewCostsOneFontAndNoDrawing)
{
    auto items_state = [&] {
        std::vector<std::string> state;
        for (auto id : canvas_items()) {
            state.push_back(
                eval({ canvas, "itemcget", id, "-font" }) + " " + eval({ canvas, "coords", id }));
        }
        return state;
    };
    for (auto [w, h] : { std::pair(800, 267), std::pair(3840, 2160), std::pair(1111, 333) }) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize(w, h);
        WindowDamage damage(window_id(interp, canvas));
        // What the resize drew, or an exposure, may come in late on a busy machine: a refresh
        // is held to drawing nothing when it does so in one of three tries, each after a
        // quiet moment. A refresh that changes an item draws every time.
        int drawn = -1, fonts_opened = 0, fonts_made = 0;
        for (int attempt = 0; attempt < 3 && drawn != 0; ++attempt) {
            for (int round = 0; round < 30 && damage.changes() > 0; ++round) {
                pump_for(milliseconds(100));
                settle();
            }
            std::string face = face_text();
            auto items = items_state();
            int chosen = fonts_chosen(), opened = xft_fonts_opened();
            app->update_time();
            settle();
            if (face_text() != face) {
                --attempt; // the minute turned meanwhile: the face had to change
                continue;
            }
            fonts_made = fonts_chosen() - chosen;
            fonts_opened = xft_fonts_opened() - opened;
            drawn = damage.changes();
            EXPECT_EQ(items_state(), items);
        }
        EXPECT_EQ(fonts_opened, 1) << "fonts opened";
        EXPECT_LE(fonts_made, 1) << "fonts that fontconfig chose";
        EXPECT_EQ(drawn, 0) << "the X server drew into the canvas";
    }
}

TEST_F(ClockFace, ANewSizeStillRedrawsTheFace)
{
    resize(800, 267);
    WindowDamage damage(window_id(interp, canvas));
    int size = shown_font_size();
    resize(1600, 533);
    EXPECT_GT(shown_font_size(), size);
    EXPECT_GT(damage.changes(), 0);
}

TEST_F(ClockFace, AFailedDrawingIsReportedOnceAndTheClockGoesOn)
{
    CapturedStandardError errors;
    // Two refreshes fail: the canvas's command, which the drawing asks after a new size, is not
    // there.
    eval({ "rename", canvas, ".canvas_away" });
    eval({ "wm", "geometry", ".", "700x250" });
    count_redraws();
    bool failed_twice = pump_until([&] { return errors.text().size() > 0 && redraws >= 2; });
    eval({ "rename", ".canvas_away", canvas });
    std::string toplevels = eval({ "winfo", "children", "." });
    pump_for(milliseconds(1100));
    std::string const reported = errors.text();

    ASSERT_TRUE(failed_twice) << reported;
    EXPECT_EQ(reported, "taktische-zeit: invalid command name \".canvas\"\n");
    EXPECT_TRUE(refreshes_by_itself());
    EXPECT_EQ(face_text(), "140905marZ26");
    EXPECT_EQ(toplevels, ".canvas .selection_label .button_frame .version_label") << "no dialog";
}

// After a redisplay at a new size the band that the next new minute repaints, around the hour
// and minute, is repainted once on its own, so that the X server has its memory at hand.
TEST_F(ClockFace, ANewSizeRepaintsTheBandOfTheNextMinuteOnItsOwn)
{
    choose_zone("B");
    for (auto [w, h] : { std::pair(3840, 2160), std::pair(1111, 333) }) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        resize(w, h);
        pump_for(milliseconds(100));
        settle();
        auto numbers = [&](std::string const& list) {
            std::vector<double> values;
            for (auto const& value : interp.to_list(tk::Obj(list)))
                values.push_back(interp.to_double(value));
            return values;
        };
        auto items = canvas_items();
        auto tag = numbers(eval({ canvas, "bbox", items.at(0) }));
        auto std_min = numbers(eval({ canvas, "bbox", items.at(1) }));
        auto month = numbers(eval({ canvas, "bbox", items.at(2) }));
        auto band = numbers(eval({ canvas, "coords", "repaint_area" }));
        ASSERT_EQ(band.size(), 4u) << "no band repainted";
        // Around hour and minute, with room to spare, and short of the pieces beside them.
        EXPECT_LT(band[0], std_min[0]);
        EXPECT_GT(band[0], tag[0]);
        EXPECT_GT(band[2], std_min[2]);
        EXPECT_LT(band[2], month[2]);
        EXPECT_LE(band[1], std_min[1]);
        EXPECT_GE(band[3], std_min[3]);
    }
}

}
