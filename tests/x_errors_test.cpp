// The running program against what the X server and other clients do to it: requests the
// server refuses, its window destroyed from outside, a burst of resize requests.

#include "clock_window/window_system_error_report.h"
#include "support/captured_standard_error.h"
#include "support/running_program.h"
#include "support/window_pixels.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <thread>
#include <tk.h>

// Last: its macros clash with names in the headers above.
#include <X11/Xlib.h>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

class XErrors : public testing::Test {
protected:
    // The clock, running in zone B, in a folder without an icon (its warning is not looked at).
    struct Clock {
        RunningProgram program { BUILT_PROGRAM, fs::temp_directory_path() };
        RunningProgram::Window window = 0;
    };

    std::unique_ptr<Clock> start()
    {
        auto clock = std::make_unique<Clock>();
        auto window = clock->program.wait_for_window();
        EXPECT_TRUE(window);
        if (!window)
            return nullptr;
        clock->window = *window;
        clock_display = clock->program.display();
        clock->program.click_zone_b(*window);
        EXPECT_TRUE(clock->program.wait_for_clock_face(*window));
        return clock;
    }

    // Whether `holds` comes true within a few seconds, asked every few milliseconds.
    template<typename Condition> static bool eventually(Condition holds)
    {
        auto deadline = steady_clock::now() + seconds(5);
        while (!holds()) {
            if (steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(milliseconds(5));
        }
        return true;
    }

    // Whether a window inside `window` (the clock's face) is `width` wide: Tk has laid the
    // window out at that width, and draws it next.
    bool has_inner_window_as_wide(Window window, int width)
    {
        Display* display = clock_display;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            found = (XGetWindowAttributes(display, children[i], &attributes)
                        && attributes.width == width)
                || has_inner_window_as_wide(children[i], width);
        }
        if (children)
            XFree(children);
        return found;
    }
    Display* clock_display = nullptr;

    static int lines(std::string const& text)
    {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(XErrors, EachKindOfErrorIsReportedOnceAndTheClockGoesOn)
{
    auto clock = start();
    ASSERT_TRUE(clock);
    // From 32708 pixels on, the canvas draws through a pixmap wider than the 32767 pixels the
    // server can make: each redraw is refused, once for each of these sizes.
    for (int width : { 40000, 41000, 42000 }) {
        clock->program.move_and_resize(clock->window, width, 300);
        ASSERT_TRUE(eventually([&] { return has_inner_window_as_wide(clock->window, width); }))
            << "Tk never took the width " << width;
        ASSERT_TRUE(eventually([&] {
            return clock->program.errors().find("BadAlloc") != std::string::npos;
        })) << "no refusal reported at "
            << width << ": " << clock->program.errors();
    }
    ASSERT_FALSE(clock->program.has_exited()) << clock->program.errors();
    std::string errors = clock->program.errors();
    EXPECT_NE(errors.find("the X server refused a request: BadAlloc"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("X_CreatePixmap"), errors.rfind("X_CreatePixmap"))
        << "reported once: " << errors;
    std::istringstream stream(errors);
    std::set<std::string> kinds;
    for (std::string line; std::getline(stream, line);)
        EXPECT_TRUE(kinds.insert(line).second) << "reported twice: " << line;

    clock->program.move_and_resize(clock->window, 900, 300);
    EXPECT_TRUE(clock->program.wait_for_clock_face(clock->window)) << "the face comes back";
    EXPECT_EQ(clock->program.close(clock->window), 0);
    EXPECT_LE(lines(clock->program.errors()), lines(errors) + 1);
}

TEST_F(XErrors, AWindowDestroyedByAnotherClientEndsTheProgramAsClosingDoes)
{
    for (int run = 0; run < 9; ++run) {
        SCOPED_TRACE(run);
        auto clock = start();
        ASSERT_TRUE(clock);
        XDestroyWindow(clock->program.display(), clock->window);
        XSync(clock->program.display(), False);
        auto deadline = steady_clock::now() + seconds(10);
        while (!clock->program.has_exited() && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
        ASSERT_TRUE(clock->program.has_exited());
        EXPECT_EQ(clock->program.exit_status(), 0) << clock->program.errors();
        // The program's requests for its windows that were on their way are no error to tell.
        EXPECT_EQ(clock->program.errors(), "");
    }
}

// Its connection to the server closed from outside (XKillClient, as `xkill` does), on the
// selection and on the face: one line of the program's own and status 1, where Xlib wrote
// "X connection to :N broken" with no program's name.
TEST(XErrorReport, ALostConnectionEndsTheProgramWithALineOfItsOwn)
{
    for (bool on_the_face : { false, true }) {
        SCOPED_TRACE(on_the_face ? "on the face" : "on the selection");
        RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window);
        if (on_the_face) {
            clock.click_zone_b(*window);
            ASSERT_TRUE(clock.wait_for_clock_face(*window));
        }
        XKillClient(clock.display(), *window);
        XSync(clock.display(), False);
        auto deadline = steady_clock::now() + seconds(10);
        while (!clock.has_exited() && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(10));
        ASSERT_TRUE(clock.has_exited());
        EXPECT_EQ(clock.exit_status(), 1);
        EXPECT_EQ(clock.errors(),
            std::string("taktische-zeit: the connection to the X server ")
                + DisplayString(clock.display()) + " was lost\n");
    }
}

// The same from inside the program's process: a request for a window of its own that another
// client destroyed goes unsaid, a request for another client's window that is gone is still
// reported.
TEST(XErrorReport, OnlyTheProgramsOwnWindowsGoneAreLeftUnsaid)
{
    tk::Interp interp("taktische-zeit");
    std::string said;
    {
        CapturedStandardError errors;
        clock_window::WindowSystemErrorReport report(interp);
        Display* own = Tk_Display(Tk_MainWindow(interp.raw()));
        Display* other = XOpenDisplay(nullptr);
        ASSERT_TRUE(other);

        interp.eval({ "toplevel", ".gone" });
        interp.eval({ "update" });
        auto inner = static_cast<Window>(window_id(interp, ".gone"));
        Window wrapper = wrapper_of(other, inner);
        ASSERT_TRUE(wrapper);
        XDestroyWindow(other, wrapper);
        XSync(other, False);
        // A request before Tk has heard of it; Tk's own as it takes the window down; and one
        // that reaches the server only after Tk has forgotten the window.
        interp.eval({ "wm", "withdraw", ".gone" });
        XSync(own, False);
        interp.eval({ "update" });
        EXPECT_EQ(interp.eval_int({ "winfo", "exists", ".gone" }), 0);
        XRaiseWindow(own, inner);
        XSync(own, False);

        Window foreign
            = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 10, 10, 0, 0, 0);
        XDestroyWindow(other, foreign);
        XSync(other, False);
        XMapWindow(own, foreign);
        XSync(own, False);
        XCloseDisplay(other);
        said = errors.text();
    }
    EXPECT_EQ(said,
        "taktische-zeit: the X server refused a request: BadWindow (invalid Window parameter) for "
        "request 8 (X_MapWindow)\n");
}

TEST_F(XErrors, ABurstOfResizesLeavesTheClockAnswering)
{
    auto clock = start();
    ASSERT_TRUE(clock);
    Display* display = clock->program.display();
    for (int i = 0; i < 2000; ++i)
        XResizeWindow(display, clock->window, 700 + i % 500, 250 + i % 150);
    XResizeWindow(display, clock->window, 900, 300);
    XSync(display, False);
    // Each notification redrew the face once, ten seconds for such a burst: a close request
    // waited behind all of them.
    auto asked = steady_clock::now();
    EXPECT_EQ(clock->program.close(clock->window), 0);
    EXPECT_LT(steady_clock::now() - asked, seconds(3)) << "the close request waited";
}

}
