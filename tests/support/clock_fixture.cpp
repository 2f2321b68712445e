/*
 * Runs the clock inside the test's own process and drives it through Tcl commands and the event
 * loop. Construction sets the wall clock first, then creates the app and pumps events until its
 * window is mapped. Nothing is drawn or delivered unless a test pumps, so the helpers that change
 * something end by settling. Redraws are counted by a replacement for Tk_NameToWindow, which
 * reports to the fixture through one file-wide record.
 */
#include "support/clock_fixture.h"

#include <algorithm>
#include <dlfcn.h>
#include <optional>
#include <sstream>
#include <thread>
#include <tk.h>

using namespace std::chrono;

namespace {

using NameToWindow = Tk_Window (*)(Tcl_Interp*, char const*, Tk_Window);

NameToWindow tks_name_to_window()
{
    // RTLD_NEXT skips the definition below; the default search could find that one again and
    // recurse without end.
    static auto const real = reinterpret_cast<NameToWindow>(dlsym(RTLD_NEXT, "Tk_NameToWindow"));
    return real;
}

// Where the lookups of the canvas are counted, while a fixture counts its redraws.
struct RedrawCount {
    std::string const& canvas;
    int& redraws;
    steady_clock::time_point& last_redraw;
};
// Holds references into the counting fixture, so it must be emptied before that fixture's members
// go. While it is empty, lookups pass through uncounted.
std::optional<RedrawCount> redraw_count;

}

// Stands in for Tk's own, for the calls of the program and, where the test's executable exports
// its symbols, of Tk itself.
extern "C" Tk_Window Tk_NameToWindow(Tcl_Interp* interp, char const* path, Tk_Window window)
{
    if (redraw_count && path && redraw_count->canvas == path) {
        ++redraw_count->redraws;
        redraw_count->last_redraw = steady_clock::now();
    }
    return tks_name_to_window()(interp, path, window);
}

ClockFixture::ClockFixture()
    : ClockFixture(WallClockStarted {})
{ }

// The argument is evaluated before the delegated constructor starts, so the wall clock is set
// before any member is built.
ClockFixture::ClockFixture(sys_seconds start)
    : ClockFixture(start_wall_clock_at(start))
{ }

ClockFixture::WallClockStarted ClockFixture::start_wall_clock_at(sys_seconds start)
{
    using StartAt = void (*)(long long);
    auto start_at = reinterpret_cast<StartAt>(dlsym(RTLD_DEFAULT, "fake_clock_start_at"));
    if (start_at)
        start_at(start.time_since_epoch().count());
    else
        ADD_FAILURE() << "run with the fake clock library (tests/fake_clock) preloaded";
    return {};
}

ClockFixture::ClockFixture(WallClockStarted)
{
    interp.process_pending_events();
    app = std::make_unique<clock_window::TaktischeZeitApp>(interp, ".");
    pump_until([&] { return eval_int({ "winfo", "ismapped", "." }) == 1; });
    settle();
}

ClockFixture::~ClockFixture()
{
    if (m_counting_redraws)
        redraw_count.reset();
}

// The condition is tested before the deadline, so one that already holds succeeds even with a zero
// timeout. The 1 ms sleep comes only when no event was ready, which keeps the wait from spinning.
bool ClockFixture::pump_until(std::function<bool()> const& done, milliseconds timeout)
{
    auto deadline = steady_clock::now() + timeout;
    while (!done()) {
        if (steady_clock::now() > deadline)
            return false;
        if (!Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT))
            std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

void ClockFixture::pump_for(milliseconds period)
{
    pump_until([] { return false; }, period);
}

// Handling the first batch can send new requests to the server; the second round collects the
// events those cause.
void ClockFixture::settle()
{
    // A round trip to the server brings in every event it has sent until now.
    XSync(Tk_Display(Tk_MainWindow(interp.raw())), False);
    interp.process_pending_events();
    XSync(Tk_Display(Tk_MainWindow(interp.raw())), False);
    interp.process_pending_events();
}

void ClockFixture::resize(int width, int height)
{
    eval({ "wm", "geometry", ".", std::to_string(width) + "x" + std::to_string(height) });
    // Looked up past the redraw counter.
    Tk_Window window
        = tks_name_to_window()(interp.raw(), canvas.c_str(), Tk_MainWindow(interp.raw()));
    // The canvas reaches its new size only after the window's configure events are handled, so the
    // size itself is awaited. A size that is never reached runs into the timeout without failing
    // here.
    pump_until([&] { return Tk_Width(window) == width && Tk_Height(window) == height; });
    settle();
}

void ClockFixture::choose_zone(char const* letter)
{
    eval({ button_frame + ".zone_" + letter, "invoke" });
    settle();
}

std::string ClockFixture::eval(std::initializer_list<tk::Obj> words)
{
    return std::string(interp.eval(words).text());
}

int ClockFixture::eval_int(std::initializer_list<tk::Obj> words)
{
    return interp.eval_int(words);
}

std::vector<int> ClockFixture::canvas_items()
{
    // The face's text items; a canvas holds one more item, which draws nothing, once it has
    // repainted an area.
    std::istringstream ids(eval({ canvas, "find", "all" }));
    std::vector<int> items;
    for (int id; ids >> id;) {
        if (eval({ canvas, "type", id }) == "text")
            items.push_back(id);
    }
    return items;
}

// Joins the pieces from left to right by x coordinate, whatever order the canvas lists them in;
// pieces at the same x keep the canvas's order.
std::string ClockFixture::face_text()
{
    std::vector<std::pair<double, std::string>> pieces;
    for (int id : canvas_items()) {
        auto xy = interp.to_list(interp.eval({ ".canvas", "coords", id }));
        pieces.emplace_back(
            interp.to_double(xy.at(0)), eval({ ".canvas", "itemcget", id, "-text" }));
    }
    std::stable_sort(pieces.begin(), pieces.end(),
        [](auto const& left, auto const& right) { return left.first < right.first; });
    std::string text;
    for (auto const& piece : pieces)
        text += piece.second;
    return text;
}

int ClockFixture::shown_font_size()
{
    auto font = interp.to_list(interp.eval({ canvas, "itemcget", tag_item(), "-font" }));
    return interp.to_int(font.at(1));
}

// A repeated call keeps the running total, so callers compare with a count taken beforehand.
void ClockFixture::count_redraws()
{
    if (m_counting_redraws)
        return;
    redraw_count.emplace(RedrawCount { canvas, redraws, last_redraw });
    m_counting_redraws = true;
}

bool ClockFixture::refreshes_by_itself()
{
    count_redraws();
    int const before = redraws;
    // A refresh is due at most 1002 ms after the last one was armed, so 1500 ms leaves about half
    // a second for a slow machine.
    return pump_until([&] { return redraws > before; }, milliseconds(1500));
}
