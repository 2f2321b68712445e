// The zone chosen with the keyboard alone, with real key events from the X server (XTEST): Tab
// moves the focus ring from button to button, and Space, Return or the keypad's Enter press the
// focused one, once. Runs on an X server of its own, with or without a window manager: with
// TEST_WINDOW_MANAGER set, the test waits for the window manager that tests/CMakeLists.txt
// starts beside it, and checks that it frames the clock's window.

#include "support/clock_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <tk.h>

using namespace std::chrono;

namespace {

bool window_manager_wanted()
{
    return std::getenv("TEST_WINDOW_MANAGER") != nullptr;
}

// A window manager announces itself on the root window once it manages the screen.
bool window_manager_runs(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
        &format, &items, &remaining, &data);
    if (data)
        XFree(data);
    return type == XA_WINDOW && items == 1;
}

// Constructed before the clock: the window manager, when there is to be one, is up first.
struct WindowManagerUp {
    WindowManagerUp()
    {
        if (!window_manager_wanted())
            return;
        Display* display = XOpenDisplay(nullptr);
        auto deadline = steady_clock::now() + seconds(10);
        while (display && !window_manager_runs(display) && steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(20));
        if (display)
            XCloseDisplay(display);
    }
};

struct Key {
    KeySym keysym;
    char const* name;
};

void PrintTo(Key const& key, std::ostream* stream)
{
    *stream << key.name;
}

class Keyboard : public WindowManagerUp,
                 public ClockFixture,
                 public testing::WithParamInterface<Key> {
protected:
    Keyboard()
        : ClockFixture(std::chrono::sys_days(std::chrono::March / 14 / 2026) + std::chrono::hours(9)
            + std::chrono::minutes(5))
    { }

    Display* display() { return Tk_Display(Tk_MainWindow(interp.raw())); }

    // One press and release of the key, as the keyboard sends it.
    void press(KeySym keysym)
    {
        KeyCode code = XKeysymToKeycode(display(), keysym);
        ASSERT_NE(code, 0) << XKeysymToString(keysym) << " is on no key";
        XTestFakeKeyEvent(display(), code, True, CurrentTime);
        XTestFakeKeyEvent(display(), code, False, CurrentTime);
        XSync(display(), False);
    }

    // Counts the zone choices that the buttons ask for, in `choices`.
    void count_choices()
    {
        std::string command = eval({ "lindex", eval({ zone_button("A"), "cget", "-command" }), 0 });
        m_counter = std::make_unique<tk::Command>(
            interp, "count_zone_choice", [this](std::span<Tcl_Obj* const>) { ++choices; });
        eval({ "trace", "add", "execution", command, "enter", m_counter->name() });
    }

    static std::string zone_button(char const* letter)
    {
        return std::string(".button_frame.zone_") + letter;
    }

    int choices = 0;

private:
    std::unique_ptr<tk::Command> m_counter;
};

TEST_P(Keyboard, TabMovesTheRingAndTheKeyPressesTheFocusedButtonOnce)
{
    if (window_manager_wanted()) {
        ASSERT_TRUE(window_manager_runs(display())) << "no window manager came up";
        // Framed: the window manager has put the clock's window into a frame of its own.
        ASSERT_TRUE(pump_until([&] {
            return eval({ "wm", "frame", "." }) != eval({ "winfo", "id", "." });
        })) << "the window manager left the window unframed";
    }
    count_choices();
    // The keyboard's focus on the clock's window, as a click on its title gives it.
    eval({ "focus", "-force", "." });
    ASSERT_TRUE(pump_until([&] { return eval({ "focus" }) == "."; }));

    char const* const letters[] = { "A", "B", "Z" };
    for (char const* letter : letters) {
        press(XK_Tab);
        ASSERT_TRUE(pump_until([&] { return eval({ "focus" }) == zone_button(letter); }))
            << "Tab to " << letter << "; the focus is on " << eval({ "focus" });
    }
    // Round to A, and on to B.
    press(XK_Tab);
    press(XK_Tab);
    ASSERT_TRUE(pump_until([&] { return eval({ "focus" }) == zone_button("B"); }))
        << "the focus is on " << eval({ "focus" });

    press(GetParam().keysym);
    EXPECT_TRUE(pump_until([&] { return choices > 0; })) << "the key pressed no button";
    // Space lets the button show pressed for a moment before it acts.
    pump_for(milliseconds(300));
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(eval({ "winfo", "manager", ".button_frame" }), "") << "the buttons are gone";
    EXPECT_EQ(face_text(), "141105marB26");

    // The button, hidden, may keep the focus: another press changes nothing.
    press(GetParam().keysym);
    pump_for(milliseconds(300));
    EXPECT_EQ(face_text(), "141105marB26");
}

INSTANTIATE_TEST_SUITE_P(Keys, Keyboard,
    testing::Values(
        Key { XK_space, "Space" }, Key { XK_Return, "Return" }, Key { XK_KP_Enter, "KeypadEnter" }),
    [](testing::TestParamInfo<Key> const& key) { return std::string(key.param.name); });

}
