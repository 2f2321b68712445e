// The face keeps up when the wall clock is stepped, back or forward, while the clock runs. The
// test process runs with the fake clock library preloaded: writing a number of seconds to the
// file it names steps this process's wall clock by that much.

#include "support/clock_fixture.h"
#include "support/window_pixels.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <tk.h>
#include <vector>

using namespace std::chrono;

namespace {

// The shift in force: system_clock in this process reads the shifted clock too.
nanoseconds shift_in_force(0);

void step_wall_clock_to(nanoseconds shift)
{
    shift_in_force = shift;
    char const* path = std::getenv("FAKE_CLOCK_SHIFT_FILE");
    ASSERT_NE(path, nullptr) << "run with the fake clock preloaded";
    // In seconds, to the nanosecond.
    auto whole = duration_cast<seconds>(abs(shift));
    char text[64];
    std::snprintf(text, sizeof text, "%s%lld.%09lld\n", shift < 0ns ? "-" : "",
        static_cast<long long>(whole.count()),
        static_cast<long long>((abs(shift) - whole).count()));
    std::ofstream(path, std::ios::trunc) << text;
    // The library reads the file afresh every 5 ms: after this, every clock read is stepped.
    std::this_thread::sleep_for(milliseconds(20));
}

class ClockStep : public ClockFixture {
protected:
    // The wall clock starts at 14 March 2026, 09:05 UTC, 11:05 in zone B.
    ClockStep()
        : ClockFixture(sys_days(2026y / March / 14) + 9h + 5min)
    { }
    void SetUp() override { step_wall_clock_to(seconds(0)); }
    void TearDown() override { step_wall_clock_to(seconds(0)); }

    // Runs the real, blocking event loop until the face shows `line`, for at most `timeout` of
    // real time. A helper thread wakes the loop now and then so
    // that it can look at the face and the time; that cannot make any timer fire early.
    bool face_shows_within(std::string const& line, milliseconds timeout)
    {
        std::atomic<bool> done { false };
        Tcl_ThreadId loop_thread = Tcl_GetCurrentThread();
        std::thread waker([&] {
            while (!done) {
                std::this_thread::sleep_for(milliseconds(50));
                // An event that does nothing, so that the waiting call returns.
                auto* wake = static_cast<Tcl_Event*>(ckalloc(sizeof(Tcl_Event)));
                wake->proc = [](Tcl_Event*, int) { return 1; };
                Tcl_ThreadQueueEvent(loop_thread, wake, TCL_QUEUE_TAIL);
                Tcl_ThreadAlert(loop_thread);
            }
        });
        auto deadline = steady_clock::now() + timeout;
        bool caught_up = false;
        while (!caught_up && steady_clock::now() < deadline) {
            Tcl_DoOneEvent(TCL_ALL_EVENTS);
            caught_up = face_text() == line;
        }
        done = true;
        waker.join();
        return caught_up;
    }
};

TEST_F(ClockStep, FaceFollowsTheWallClockBackAndForward)
{
    choose_zone("B");
    ASSERT_TRUE(face_shows_within("141105marB26", milliseconds(2000))) << face_text();

    step_wall_clock_to(-minutes(80));
    EXPECT_TRUE(face_shows_within("140945marB26", milliseconds(2000)))
        << "80 minutes back: still shows " << face_text();

    step_wall_clock_to(-minutes(80) + hours(24));
    EXPECT_TRUE(face_shows_within("150945marB26", milliseconds(2000)))
        << "a day forward: shows " << face_text();
    EXPECT_TRUE(refreshes_by_itself());
}

}

// The wall-clock shift that puts the shifted clock exactly at the start of a minute at the
// steady clock's `moment`.
nanoseconds shift_for_a_minute_at(steady_clock::time_point moment)
{
    auto steady_now = steady_clock::now();
    auto now = system_clock::now();
    auto at_moment = now + (moment - steady_now);
    auto next_minute = ceil<minutes>(at_moment);
    return shift_in_force + (next_minute - at_moment);
}

// The shift that makes a minute begin `lead` from now.
nanoseconds shift_to_just_before_a_minute(milliseconds lead)
{
    return shift_for_a_minute_at(steady_clock::now() + lead);
}

// How many pixels of the canvas differ from what a full repaint of it shows.
long pixels_a_full_repaint_changes(tk::Interp& interp, std::string const& canvas)
{
    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    Window window = window_id(interp, canvas);
    int width = interp.eval_int({ "winfo", "width", canvas });
    int height = interp.eval_int({ "winfo", "height", canvas });
    auto shown = [&] { return window_pixels(display, window, 0, 0, width, height); };
    auto before = shown();
    // The whole canvas exposed, as when a window above it goes away: Tk repaints all of it.
    XClearArea(display, window, 0, 0, 0, 0, True);
    for (int round_trip = 0; round_trip < 2; ++round_trip) {
        XSync(display, False);
        interp.process_pending_events();
    }
    auto after = shown();
    long differing = 0;
    for (size_t i = 0; i < after.size(); ++i)
        differing += after[i] != before[i];
    return differing;
}

TEST_F(ClockStep, NewMinuteAndNewSizeLeaveNothingOfTheOldDigits)
{
    // Run for a face of its own (COURIER_FAMILY), the test must draw in it: in another face it
    // would pass without looking at the one it is for.
    if (char const* family = std::getenv("COURIER_FAMILY")) {
        ASSERT_EQ(eval({ "font", "actual", "Courier", "-family" }), family);
    }
    // Full screen, where the sliver showed.
    eval({ "wm", "geometry", ".", "+0+0" });
    resize(3840, 2160);
    choose_zone("B");
    step_wall_clock_to(shift_to_just_before_a_minute(milliseconds(2000)));
    pump_for(milliseconds(1100));
    std::string before = face_text();
    ASSERT_TRUE(pump_until([&] { return face_text() != before; }, milliseconds(3000)));
    settle();
    EXPECT_EQ(pixels_a_full_repaint_changes(interp, canvas), 0) << before << " -> " << face_text();

    resize(3000, 1500);
    EXPECT_EQ(pixels_a_full_repaint_changes(interp, canvas), 0) << "after a resize";
}

// The bytes of the pixmaps that the X server holds for the test's connection: its own, and those
// that its other resources keep alive (a Render picture of a pixmap freed already, say).
unsigned long pixmap_bytes_held(tk::Interp& interp)
{
    Tk_Window main = Tk_MainWindow(interp.raw());
    int event_base = 0, error_base = 0;
    unsigned long bytes = 0;
    if (!XResQueryExtension(Tk_Display(main), &event_base, &error_base)
        || !XResQueryClientPixmapBytes(Tk_Display(main), Tk_WindowId(main), &bytes))
        ADD_FAILURE() << "the X server tells no client's pixmaps (X-Resource)";
    return bytes;
}

// The canvas redisplays into a pixmap of the area it repaints, 16 MB for the face's first drawing
// at 3840×2160 and 6 MB for a new minute's band: the server frees each once it is copied.
TEST_F(ClockStep, TheServerKeepsNoPixmapOfARedisplay)
{
    eval({ "wm", "geometry", ".", "+0+0" });
    resize(3840, 2160);
    choose_zone("B");
    settle();
    // Far below either; the widgets' own redisplays into pixmaps are as small as they are.
    unsigned long const little = 3840 * 2160 * 4 / 64;
    EXPECT_LT(pixmap_bytes_held(interp), little) << "after the face was drawn at 3840x2160";

    step_wall_clock_to(shift_to_just_before_a_minute(milliseconds(2000)));
    pump_for(milliseconds(1100));
    std::string before = face_text();
    ASSERT_TRUE(pump_until([&] { return face_text() != before; }, milliseconds(3000)));
    settle();
    EXPECT_LT(pixmap_bytes_held(interp), little) << "after the new minute " << face_text();

    // Tk's canvas redisplays all of itself for each new size, also one that changes nothing of
    // the face (the line stays where it was at 2161 pixels), and what an exposure uncovers.
    auto item_places = [&] {
        std::string places;
        for (auto id : canvas_items())
            places += eval({ canvas, "coords", id }) + " ";
        return places;
    };
    std::string const places = item_places();
    resize(3840, 2161);
    ASSERT_EQ(item_places(), places) << "the resize was to move nothing";
    EXPECT_LT(pixmap_bytes_held(interp), little) << "after a resize that moved nothing";

    Display* display = Tk_Display(Tk_MainWindow(interp.raw()));
    XClearArea(display, window_id(interp, canvas), 0, 0, 0, 0, True);
    settle();
    EXPECT_LT(pixmap_bytes_held(interp), little) << "after the whole canvas was exposed";

    // A line half a pixel lower: the items move, in the same font and with the same text.
    std::string const font = eval({ canvas, "itemcget", canvas_items()[0], "-font" });
    resize(3840, 2163);
    ASSERT_NE(item_places(), places) << "the resize was to move the items";
    ASSERT_EQ(eval({ canvas, "itemcget", canvas_items()[0], "-font" }), font);
    EXPECT_LT(pixmap_bytes_held(interp), little) << "after a redraw that only moved the items";
}

TEST_F(ClockStep, EachNewMinuteShowsAsItBegins)
{
    choose_zone("B");
    count_redraws();
    milliseconds latest(0);
    // From 11:05 in zone B, the next three minutes.
    for (char const* new_minute : { "141106marB26", "141107marB26", "141108marB26" }) {
        // Just after a refresh, the wall clock is stepped so that a minute begins 2050 ms after
        // that refresh: a clock that refreshes every 1000 ms from its last drawing would show it
        // 950 ms late, every time. One that lines up with the wall clock's seconds shows it a
        // few milliseconds after it begins.
        int refreshes = redraws;
        ASSERT_TRUE(pump_until([&] { return redraws > refreshes; }));
        auto minute_begins = last_redraw + milliseconds(2050);
        step_wall_clock_to(shift_for_a_minute_at(minute_begins));
        ASSERT_TRUE(pump_until([&] { return face_text() == new_minute; }, milliseconds(4000)))
            << face_text() << " is not " << new_minute;
        auto seen = system_clock::now();
        auto late = duration_cast<milliseconds>(seen - floor<minutes>(seen));
        latest = std::max(latest, late);
    }
    std::cout << "the new minute showed at most " << latest.count() << " ms after it began\n";
    EXPECT_LT(latest, milliseconds(250)) << "the new minute came that late";
}

TEST_F(ClockStep, ANewMinuteRepaintsTheBandUnderThePiecesThatChangedOnly)
{
    resize(1800, 400);
    choose_zone("B");
    step_wall_clock_to(shift_to_just_before_a_minute(milliseconds(2000)));
    pump_for(milliseconds(1100));
    auto texts = [&] {
        std::vector<std::string> shown;
        for (auto id : canvas_items())
            shown.push_back(eval({ canvas, "itemcget", id, "-text" }));
        return shown;
    };
    auto before = texts();
    ASSERT_TRUE(pump_until([&] { return texts() != before; }, milliseconds(3000)));
    auto after = texts();
    // The pieces whose text changed, from the first to the last: the minutes at least.
    int from = eval_int({ "winfo", "width", canvas }), to = 0;
    int top = eval_int({ "winfo", "height", canvas }), bottom = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i])
            continue;
        std::istringstream box(eval({ canvas, "bbox", canvas_items()[i] }));
        int x1, y1, x2, y2;
        box >> x1 >> y1 >> x2 >> y2;
        from = std::min(from, x1);
        to = std::max(to, x2);
        top = std::min(top, y1);
        bottom = std::max(bottom, y2);
    }
    std::istringstream area(eval({ canvas, "coords", "repaint_area" }));
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(area >> x1 >> y1 >> x2 >> y2) << "no repaint at the new minute";
    // Covering them with a little to spare to the sides, and not the whole width.
    int spare = (to - from) / 4;
    EXPECT_LE(x1, from);
    EXPECT_GE(x2, to);
    EXPECT_GE(x1, from - spare);
    EXPECT_LE(x2, to + spare);
    // And about a quarter of a line above and below them, for the glyphs of faces that reach
    // beyond their line (such as URW's), but not the whole height.
    int line = bottom - top;
    EXPECT_LE(y1, top - line / 5);
    EXPECT_GE(y2, bottom + line / 5);
    EXPECT_GE(y1, top - line / 2);
    EXPECT_LE(y2, bottom + line / 2);
}
