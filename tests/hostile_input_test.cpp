// The running program against what other clients of the display and the user's X resources
// throw at it: made-up key events, resources that name values for its widgets, or values Tk
// refuses, or a window to embed it in, and a font density set apart from the screen's.

#include "support/running_program.h"
#include "support/scratch_folder.h"
#include "support/window_pixels.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Loads `resources` into the display's database for as long as it exists, as `xrdb -load`
// does for a user's session.
class DisplayResources {
public:
    explicit DisplayResources(std::string const& resources)
    {
        {
            std::ofstream file(m_file);
            file << resources;
        }
        EXPECT_EQ(std::system(("xrdb -nocpp -load " + m_file.string()).c_str()), 0);
    }
    ~DisplayResources()
    {
        EXPECT_EQ(std::system("xrdb -remove"), 0);
        fs::remove(m_file);
    }

private:
    fs::path m_file
        = fs::temp_directory_path() / ("taktische-zeit-resources-" + std::to_string(getpid()));
};

// One KeyPress with keycode 0, which no keyboard makes, sent by another client to the window
// and to each window inside it.
void send_made_up_key(Display* display, Window window)
{
    XEvent event {};
    event.xkey.type = KeyPress;
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.keycode = 0;
    XSendEvent(display, window, True, KeyPressMask, &event);
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            send_made_up_key(display, children[i]);
        if (children)
            XFree(children);
    }
    XSync(display, False);
}

void press_key(Display* display, KeySym key)
{
    KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, 20);
    XSync(display, False);
}

bool stays_running(RunningProgram& program, milliseconds period)
{
    auto until = steady_clock::now() + period;
    while (steady_clock::now() < until) {
        if (program.has_exited())
            return false;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return true;
}

TEST(HostileInput, AMadeUpKeyEventLeavesTheSelectionAndTheFaceRunning)
{
    RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.wait_for_drawn(
        *window, clock.opening_size().first / 2, clock.opening_size().second * 7 / 10);
    send_made_up_key(clock.display(), *window);
    ASSERT_TRUE(stays_running(clock, milliseconds(500)))
        << "on the selection: " << clock.exit_status().value_or(-1);

    clock.click_zone_b(*window);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    send_made_up_key(clock.display(), *window);
    ASSERT_TRUE(stays_running(clock, milliseconds(500)))
        << "on the face: " << clock.exit_status().value_or(-1);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    EXPECT_EQ(clock.close(*window), 0);
}

// Resources of the kinds a user's session may hold for other programs: each would take the
// selection or the face away, or end the clock, were they the clock's; "*use" names the root
// window of the display.
std::string hostile_resources()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("no display to load resources into");
    Window const root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return "*Button.state: disabled\n"
           "*Label.padX: 400\n"
           "*Label.padY: 400\n"
           "*takeFocus: 0\n"
           "*Canvas.scrollRegion: 0 0 1 1\n"
           "*Button.background: no-such-colour\n"
           "*Label.foreground: no-such-colour\n"
           "*Canvas.background: no-such-colour\n"
           "*image: no-such-image\n"
           "*Taktische-zeit.padX: 400\n"
           "*Taktische-zeit.padY: 400\n"
           "*use: "
        + std::to_string(root) + "\n";
}

TEST(HostileInput, TheUsersResourcesLeaveTheSelectionByMouseAndTheFace)
{
    DisplayResources resources(hostile_resources());
    RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.click_zone_b(*window);
    EXPECT_TRUE(clock.wait_for_clock_face(*window)) << clock.errors();
    EXPECT_EQ(clock.close(*window), 0);
}

TEST(HostileInput, TheUsersResourcesLeaveTheSelectionByKeyboard)
{
    DisplayResources resources(hostile_resources());
    RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.wait_for_drawn(
        *window, clock.opening_size().first / 2, clock.opening_size().second * 7 / 10);
    // Without a window manager, the test gives the window the focus; Tab moves it to the first
    // zone button, A, and Space presses it.
    XSetInputFocus(clock.display(), *window, RevertToParent, CurrentTime);
    XSync(clock.display(), False);
    std::this_thread::sleep_for(milliseconds(200));
    press_key(clock.display(), XK_Tab);
    std::this_thread::sleep_for(milliseconds(200));
    press_key(clock.display(), XK_space);
    EXPECT_TRUE(clock.wait_for_clock_face(*window)) << clock.errors();
    EXPECT_EQ(clock.close(*window), 0);
}

}

// A window made huge for a moment, as a window manager or another client may make it, and
// brought back: the clock gives back the memory the huge face took, and it draws nothing whose
// glyphs the X server refuses.
TEST(HostileInput, MemoryComesBackAfterAHugeWindow)
{
    RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.click_zone_b(*window);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    clock.move_and_resize(*window, 900, 300);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    std::this_thread::sleep_for(milliseconds(1500));
#ifndef SANITIZED_BUILD
    long before = clock.allocated_resident_kib();
#endif
    for (int size : { 40000, 65535 }) {
        SCOPED_TRACE(size);
        clock.move_and_resize(*window, size, size);
        // Two refreshes at that size.
        std::this_thread::sleep_for(milliseconds(2500));
        ASSERT_FALSE(clock.has_exited()) << clock.errors();
        clock.move_and_resize(*window, 900, 300);
        EXPECT_TRUE(clock.wait_for_clock_face(*window));
        std::this_thread::sleep_for(milliseconds(1500));
#ifndef SANITIZED_BUILD
        // (The sanitizers' allocator keeps freed memory in quarantine.)
        // Xft keeps the glyphs of fonts closed of late, up to 4 MiB of them, for their next use.
        EXPECT_LT(clock.allocated_resident_kib() - before, 8 * 1024)
            << "KiB before: " << before << ", after: " << clock.allocated_resident_kib();
#endif
    }
    EXPECT_EQ(clock.errors().find("BadLength"), std::string::npos) << clock.errors();
    EXPECT_EQ(clock.close(*window), 0);
}

// TCL_LIBRARY and TK_LIBRARY name folders with scripts of their own for Tcl and Tk to start
// with, TCLLIBPATH one to look for packages in: the clock runs the libraries it was installed
// with.
TEST(HostileInput, TheEnvironmentNamesNoOtherLibraries)
{
    fs::path folder
        = fs::temp_directory_path() / ("taktische-zeit-libraries-" + std::to_string(getpid()));
    fs::path marker = folder / "ran";
    fs::create_directories(folder);
    for (char const* script : { "init.tcl", "tk.tcl", "pkgIndex.tcl" }) {
        std::ofstream file(folder / script);
        file << "close [open " << (folder / "ran").string() << " a]\n";
    }
    for (char const* variable : { "TCL_LIBRARY", "TK_LIBRARY", "TCLLIBPATH" })
        setenv(variable, folder.c_str(), 1);
    {
        RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
        for (char const* variable : { "TCL_LIBRARY", "TK_LIBRARY", "TCLLIBPATH" })
            unsetenv(variable);
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << clock.errors();
        clock.click_zone_b(*window);
        EXPECT_TRUE(clock.wait_for_clock_face(*window));
        EXPECT_EQ(clock.close(*window), 0);
    }
    EXPECT_FALSE(fs::exists(marker)) << "a script of the environment's folder ran";
    fs::remove_all(folder);
}

// A FIFO where Xlib looks for the user's table of compose sequences (~/.XCompose), which it
// reads as Tk opens the display: the clock, which takes no text, has it read none, and its
// window shows as ever.
TEST(HostileInput, AFifoForTheUsersComposeTableGoesUnread)
{
    fs::path home
        = fs::temp_directory_path() / ("taktische-zeit-compose-" + std::to_string(getpid()));
    fs::create_directories(home);
    ASSERT_EQ(mkfifo((home / ".XCompose").c_str(), 0600), 0);
    std::string const own_home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    {
        RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
        setenv("HOME", own_home.c_str(), 1);
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << "the clock waits on the FIFO; " << clock.errors();
        EXPECT_EQ(clock.close(*window), 0);
    }
    fs::remove_all(home);
}

namespace {

// Whether the clock has written no line of its own and the sanitizers none of undefined
// behaviour. (Under the seccomp filter the sanitizer build's runtime may say it cannot fork.)
bool says_nothing(RunningProgram& clock)
{
    std::string errors = clock.errors();
    return errors.find("taktische-zeit:") == std::string::npos
        && errors.find("runtime error") == std::string::npos;
}

// Waits until the zone buttons show their captions, Helvetica at 12 points, of which capitals
// are 8.6 points high: at least 6 points' worth of rows of each button's face hold dark pixels
// of text between its light ones. (The server shows the face's colour before Tk draws the
// button.)
bool captions_show(RunningProgram& clock, RunningProgram::Window window, double pixels_per_point)
{
    auto [width, height] = clock.opening_size();
    auto face = [](unsigned long pixel) { return pixel == 0xd9d9d9 || pixel == 0xececec; };
    auto dark = [](unsigned long pixel) { return (pixel & 0xff) < 0x60; };
    for (auto deadline = steady_clock::now() + seconds(10); steady_clock::now() < deadline;) {
        auto pixels = window_pixels(clock.display(), window, 0, 0, width, height);
        int rows_with_text = 0;
        for (int y = 0; y < height && pixels.size() == std::size_t(width) * height; ++y) {
            auto row = pixels.begin() + std::ptrdiff_t(y) * width;
            auto first = std::find_if(row, row + width, face);
            auto last = std::find_if(
                std::make_reverse_iterator(row + width), std::make_reverse_iterator(row), face)
                            .base();
            rows_with_text += first < last && std::any_of(first, last, dark);
        }
        if (rows_with_text >= 3 * 6 * pixels_per_point)
            return true;
        std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
}

}

// Densities of no display in the user's X resources for the font library. The clock takes the
// nearest that displays have, or the screen's for one that is no positive number, and Xft
// draws at the same: the window opens at that density, its buttons show captions, and the
// face shows. On this test's screen (3840×2160, 96 dpi) the densest is 6.4 pixels per
// point, which leaves the screen 600 points across.
TEST(HostileInput, AFontDensityOfNoDisplayIsBoundedToOneThatDisplaysHave)
{
    struct Case {
        char const* resources;
        double pixels_per_point;
    };
    Case const cases[] = {
        { "Xft.scale: 1000", 6.4 }, // aborted: "Cannot find a usable font"
        { "Xft.dpi: 100000", 6.4 },
        { "Xft.dpi: inf", 6.4 },
        { "Xft.dpi: 1e308", 6.4 },
        { "Xft.dpi: 1e-300", 48.0 / 72 },
        { "Xft.scale: 0.0001", 48.0 / 72 },
        { "Xft.dpi: nan", 96.0 / 72 },
        { "Xft.dpi: -96", 96.0 / 72 },
        { "Xft.dpi: 0", 96.0 / 72 },
        { "Xft.scale: -1", 96.0 / 72 },
        { "Xft.dpi: 144\nXft.scale: 1.5", 3 },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.resources);
        DisplayResources resources(std::string(c.resources) + "\n");
        RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
        clock.expect_density(c.pixels_per_point);
        auto window = clock.wait_for_window();
        if (!window) {
            ADD_FAILURE() << "no window of " << clock.opening_size().first << 'x'
                          << clock.opening_size().second << ": " << clock.errors();
            continue;
        }
        EXPECT_TRUE(captions_show(clock, *window, c.pixels_per_point));
        clock.click_zone_b(*window);
        EXPECT_TRUE(clock.wait_for_clock_face(*window)) << clock.errors();
        EXPECT_EQ(clock.close(*window), 0);
        EXPECT_TRUE(says_nothing(clock)) << clock.errors();
    }
}

// A screen that reports no size in millimetres (Xvfb's of 1×1 pixels): Tk's points were of no
// size, `winfo pixels . 2p` gave INT_MIN, and placing the zone buttons overflowed. Run on such a
// screen only (TEST_SCREEN=1x1x24).
TEST(HostileInput, AScreenOfNoSizeLeavesTheClockRunning)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    int millimetres = DisplayHeightMM(display, DefaultScreen(display));
    XCloseDisplay(display);
    if (millimetres != 0)
        GTEST_SKIP() << "the screen has a size";
    RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
    EXPECT_TRUE(stays_running(clock, milliseconds(2000))) << clock.errors();
    EXPECT_TRUE(says_nothing(clock)) << clock.errors();
}

namespace {

// A configure notification of the given size that another client makes up and sends to the
// window and to each window inside it.
void send_made_up_size(Display* display, Window window, int width, int height)
{
    XEvent event {};
    event.xconfigure.type = ConfigureNotify;
    event.xconfigure.display = display;
    event.xconfigure.event = window;
    event.xconfigure.window = window;
    event.xconfigure.width = width;
    event.xconfigure.height = height;
    XSendEvent(display, window, True, StructureNotifyMask, &event);
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i)
            send_made_up_size(display, children[i], width, height);
        if (children)
            XFree(children);
    }
    XSync(display, False);
}

}

// Sizes that another client names in made-up configure notifications: the window keeps the size
// the server gives it. Before, a width of INT_MIN laid the selection out off the window, and
// the face stayed blank until a real resize.
TEST(HostileInput, MadeUpSizesLeaveTheSelectionAndTheFace)
{
    std::pair<int, int> const sizes[] = { { INT_MIN, 100 }, { INT_MIN, INT_MIN }, { 0, 0 },
        { 1, 1 }, { INT_MAX, INT_MAX }, { 65535, 65535 } };
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << clock.errors();
        clock.wait_for_drawn(
            *window, clock.opening_size().first / 2, clock.opening_size().second * 7 / 10);
        send_made_up_size(clock.display(), *window, width, height);
        std::this_thread::sleep_for(milliseconds(300));
        clock.click_zone_b(*window);
        EXPECT_TRUE(clock.wait_for_clock_face(*window)) << "after a choice on the selection";
        send_made_up_size(clock.display(), *window, width, height);
        // A refresh at least, and the redraw for the notification.
        std::this_thread::sleep_for(milliseconds(1200));
        EXPECT_TRUE(clock.wait_for_clock_face(*window)) << "on the face";
        EXPECT_EQ(clock.close(*window), 0);
    }
}

namespace {

// Waits for the clock to end, for 10 seconds at most: whether it ended with status 1 and the
// one line `message` (its start) on standard error.
::testing::AssertionResult ends_saying(RunningProgram& clock, std::string const& message)
{
    auto deadline = steady_clock::now() + seconds(10);
    while (!clock.has_exited() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(20));
    if (!clock.has_exited())
        return ::testing::AssertionFailure() << "the clock waits";
    std::string errors = clock.errors();
    if (clock.exit_status() != 1 || errors.rfind(message, 0) != 0
        || errors.find('\n') != errors.size() - 1)
        return ::testing::AssertionFailure()
            << "status " << clock.exit_status().value_or(-1) << ", it wrote: " << errors;
    return ::testing::AssertionSuccess();
}

}

// Files that the libraries read as the clock starts, before its window shows, made FIFOs,
// devices or a file of X resources of 300 MiB: each waited for good, never ended, or took
// hundreds of MiB. The clock ends at once with a line that names the file instead. (The
// display holds no resources, so Tk reads ~/.Xdefaults.)
TEST(HostileInput, FilesThatNeverEndEndTheClockWithALine)
{
    fs::path home = fs::temp_directory_path() / ("taktische-zeit-ends-" + std::to_string(getpid()));
    fs::create_directories(home);
    fs::path fifo = home / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        char const* variable; // set to `value` for the clock
        std::string value;
        std::string resources; // the contents of ~/.Xdefaults, or how large it is
        std::string message;
    };
    Case const cases[] = {
        { nullptr, "", "*Label.bitmap: @" + fifo.string(),
            "taktische-zeit: the X resource *Label.bitmap names " + fifo.string() },
        { nullptr, "", "*Button.bitmap: @" + fifo.string(),
            "taktische-zeit: the X resource *Button.bitmap names " + fifo.string() },
        { nullptr, "", "*cursor: @" + fifo.string() + " black",
            "taktische-zeit: the X resource *cursor names " + fifo.string() },
        { nullptr, "", "Taktische-zeit*Canvas.cursor: @/nothing/here ~/fifo red blue",
            "taktische-zeit: the X resource Taktische-zeit*Canvas.cursor names " + fifo.string() },
        { nullptr, "", "*Label.bitmap: @/dev/zero",
            "taktische-zeit: the X resource *Label.bitmap names /dev/zero" },
        { nullptr, "", "a FIFO",
            "taktische-zeit: the X resources in " + (home / ".Xdefaults").string()
                + " cannot be read: it is no regular file" },
        { nullptr, "", "300 MiB",
            "taktische-zeit: the X resources in " + (home / ".Xdefaults").string()
                + " cannot be read: they are 300 MiB, more than the 4 MiB read" },
        { "FONTCONFIG_FILE", "/dev/zero", "",
            "taktische-zeit: the file /dev/zero that FONTCONFIG_FILE names cannot be read" },
        { "FONTCONFIG_FILE", fifo.string(), "",
            "taktische-zeit: the file " + fifo.string() + " that FONTCONFIG_FILE names" },
        { "XAUTHORITY", "/dev/zero", "",
            "taktische-zeit: the file /dev/zero that XAUTHORITY names cannot be read" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.message);
        fs::path resources = home / ".Xdefaults";
        fs::remove(resources);
        if (c.resources == "a FIFO")
            ASSERT_EQ(mkfifo(resources.c_str(), 0600), 0);
        else if (c.resources == "300 MiB")
            fs::resize_file((std::ofstream(resources), resources), 300u << 20);
        else
            std::ofstream(resources) << c.resources << "\n";
        // Set for the clock alone: the test's own connection to the display reads XAUTHORITY.
        std::vector<std::string> environment { "HOME=" + home.string() };
        if (c.variable)
            environment.push_back(std::string(c.variable) + "=" + c.value);
        environment.push_back(BUILT_PROGRAM);
        RunningProgram clock("/usr/bin/env", fs::temp_directory_path(), environment);
        EXPECT_TRUE(ends_saying(clock, c.message));
    }
    fs::remove_all(home);
}

// Resources that leave the clock no widget to make: a value Tk refuses for an option that every
// label (and button) has and that nothing else of the clock's has a default for, and a main
// window made a container. The clock ends with a line that says so.
TEST(HostileInput, ResourcesThatLeaveNoWidgetEndTheClockWithALine)
{
    std::pair<char const*, char const*> const cases[] = {
        { "*foreground: bogus",
            "taktische-zeit: the X resources give -foreground of every label a value Tk refuses, "
            "and nothing of the clock's has a default for it: unknown color name \"bogus\"" },
        { "*activeForeground: bogus",
            "taktische-zeit: the X resources give -activeforeground of every label" },
        { "*container: 1",
            "taktische-zeit: the X resources make the main window a container (-container 1)" },
    };
    for (auto [resource, message] : cases) {
        SCOPED_TRACE(resource);
        DisplayResources resources(std::string(resource) + "\n");
        RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
        EXPECT_TRUE(ends_saying(clock, message));
    }
}

// Where the font library gives Tk no face of the size the face asks for, Tk draws another that
// does not grow with the window: with too few files open for fontconfig and FreeType to open
// the face (`ulimit -n 6`, on Debian 12 with Tk 8.6), and where the only Courier is a bitmap
// font of one size. With the machine's own configuration and too few files, fontconfig reads
// only part of it and gives a face of the size asked for that is not monospaced (a serif face
// of TeX Gyre on Debian 12 with the fonts this suite installs). The clock says so once, and
// runs on.
TEST(HostileInput, AFaceNotAsAskedForIsSaidOnce)
{
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime needs files of its own";
#endif
    // Only standard input, output and error open: the test's own files go.
    std::string const few_files
        = "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&- && ulimit -n 6 && exec \"$0\"";
    std::vector<std::string> const starts[] = {
        { "-c", few_files, BUILT_PROGRAM },
        { "-c", "FONTCONFIG_FILE=/etc/fonts/fonts.conf && export FONTCONFIG_FILE && " + few_files,
            BUILT_PROGRAM },
        { "-c", "FONTCONFIG_FILE=\"$1\" exec \"$0\"", BUILT_PROGRAM, BITMAP_COURIER_FONTS },
    };
    for (auto const& start : starts) {
        SCOPED_TRACE(start[1]);
        RunningProgram clock("/bin/sh", fs::temp_directory_path(), start);
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << clock.errors();
        clock.click_zone_b(*window);
        EXPECT_TRUE(clock.wait_for_clock_face(*window));
        clock.move_and_resize(*window, 1000, 300);
        std::this_thread::sleep_for(milliseconds(1500));
        EXPECT_TRUE(clock.wait_for_clock_face(*window));
        std::string errors = clock.errors();
        EXPECT_EQ(errors.rfind("taktische-zeit: Courier at ", 0), 0u) << errors;
        bool other_size = errors.find(" points: the font library gave no face of that size\n")
            != std::string::npos;
        bool proportional = errors.find(" points: the font library gave no monospaced face\n")
            != std::string::npos;
        EXPECT_TRUE(other_size || proportional) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(clock.close(*window), 0);
    }
}

// Standard output a pipe whose reader has stopped reading, full (a logger that stalls): the
// icon's warning waits for the reader, and the start does not. The selection shows and the
// face runs while the reader reads nothing; once it reads, the line comes whole.
TEST(HostileInput, AStalledReaderOfTheWarningStallsNothing)
{
    ScratchFolder scratch("stalled_reader");
    fs::path const go_on = scratch.path / "read";
    // A pipe's 64 KiB filled before the clock writes to it; its reader waits for the test.
    RunningProgram clock("/bin/bash", scratch.path,
        { "-c",
            "set -o pipefail; { head -c 65536 /dev/zero && exec \"$0\"; } | "
            "{ while [ ! -e \"$1\" ]; do sleep 0.05; done; head -c 65536 >/dev/null && cat; }",
            BUILT_PROGRAM, go_on.string() });
    struct ReaderGoesOn {
        fs::path file;
        ~ReaderGoesOn() { std::ofstream { file }; }
    } reader_goes_on { go_on };
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << "no window while standard output is full: " << clock.errors();
    EXPECT_TRUE(captions_show(clock, *window, 96.0 / 72));
    clock.click_zone_b(*window);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    EXPECT_EQ(clock.output(), "");
    std::ofstream { go_on };
    std::string const line = "⚠️ Fehler beim Laden des Icons: couldn't open \""
        + (scratch.path / "tolvi.png").string() + "\": no such file or directory\n";
    for (auto deadline = steady_clock::now() + seconds(10);
         clock.output() != line && steady_clock::now() < deadline;)
        std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(clock.output(), line);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    EXPECT_EQ(clock.close(*window), 0) << clock.errors();
    EXPECT_TRUE(says_nothing(clock)) << clock.errors();
}

// Under a limit of 0 bytes a file (`ulimit -f 0`), a write beyond it sent SIGXFSZ, which ended
// the clock without a word: the icon's warning to a file, and fontconfig writing its cache in a
// fresh home folder. The write fails now, and the clock runs on; the warning that could not be
// written is said on standard error (a pipe here).
TEST(HostileInput, ALimitOfTheFileSizeLeavesTheClockRunning)
{
    ScratchFolder scratch("file_size_limit");
    fs::path const home = scratch.path / "home";
    fs::create_directories(home);
    fs::path const warning = scratch.path / "warning";
    RunningProgram clock("/bin/bash", scratch.path,
        { "-c",
            "set -o pipefail; exec 3>&2; { ulimit -f 0 && HOME=\"$1\" && export HOME && "
            "unset XDG_CACHE_HOME && exec \"$0\" >\"$2\"; } 2>&1 | cat >&3",
            BUILT_PROGRAM, home.string(), warning.string() });
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << "status " << clock.exit_status().value_or(-1) << ": " << clock.errors();
    clock.click_zone_b(*window);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    EXPECT_EQ(clock.close(*window), 0) << clock.errors();
    EXPECT_EQ(clock.errors(),
        "taktische-zeit: the warning on standard output could not be written: file too large\n");
    EXPECT_EQ(fs::file_size(warning), 0u);
}

namespace {

// A folder of fonts with a copy of the package's Courier (Liberation Mono) and a configuration
// that names it, for a test to change the font file under the running clock.
struct FontFolder {
    explicit FontFolder(fs::path const& folder)
        : font(folder / "LiberationMono-Regular.ttf")
        , configuration(folder / "fonts.conf")
    {
        fs::copy_file("/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", font);
        std::ofstream(configuration)
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig>\n  <dir>"
            << folder.string()
            << "</dir>\n  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
               "  <cachedir>"
            << (folder / "cache").string()
            << "</cachedir>\n"
               "  <alias binding=\"same\"><family>Courier</family>"
               "<accept><family>Liberation Mono</family></accept></alias>\n"
               "</fontconfig>\n";
    }
    fs::path font;
    fs::path configuration;
};

// The clock started in a scratch folder of its own, with a font folder there for its only face.
struct ClockOnItsOwnFontFolder {
    explicit ClockOnItsOwnFontFolder(std::string const& name)
        : scratch(name)
        , fonts(scratch.path)
        , clock("/bin/sh", scratch.path,
              { "-c", "FONTCONFIG_FILE=\"$1\" exec \"$0\"", BUILT_PROGRAM,
                  fonts.configuration.string() })
    { }
    ScratchFolder scratch;
    FontFolder fonts;
    RunningProgram clock;
};

}

// The face's font file changed while the clock runs: cut short (a package upgrade writing it
// in place, a full disk), or written over in place by bytes that are no font or by another
// font. FreeType reads the file through memory: what it read next of a file cut short faulted
// (SIGBUS, the clock vanished without a word), what it read of one written over left the face
// blank for good, or followed the first font's tables into the second (SIGSEGV). Or replaced
// by another font renamed over it, as a package upgrade does. The clock opens the file anew
// before it measures or draws again, and the face shows at the next redraw, in what the file
// holds now or, where it is no font any more, in what Tk falls back to, which is said.
TEST(HostileInput, AFontFileChangedUnderTheClockLeavesTheFaceDrawn)
{
    struct Case {
        char const* change;
        std::function<void(fs::path const&)> make;
    };
    Case const cases[] = {
        { "cut short", [](fs::path const& font) { fs::resize_file(font, 4096); } },
        { "written over with bytes that are no font",
            [](fs::path const& font) {
                std::fstream file(font, std::ios::in | std::ios::out | std::ios::binary);
                file << std::string(fs::file_size(font), 'Z');
            } },
        { "written over by another font",
            [](fs::path const& font) {
                std::fstream file(font, std::ios::in | std::ios::out | std::ios::binary);
                file << std::ifstream(
                    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary)
                            .rdbuf();
            } },
        { "replaced by another font renamed over it",
            [](fs::path const& font) {
                fs::path const next = font.parent_path() / "next.ttf.new";
                fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", next);
                fs::rename(next, font);
            } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.change);
        ClockOnItsOwnFontFolder run("font_changed");
        auto& clock = run.clock;
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << clock.errors();
        clock.click_zone_b(*window);
        ASSERT_TRUE(clock.wait_for_clock_face(*window));
        c.make(run.fonts.font);
        // A new size: new glyphs of the face.
        clock.move_and_resize(*window, 1500, 400);
        std::this_thread::sleep_for(milliseconds(1500));
        if (clock.has_exited()) {
            ADD_FAILURE() << "status " << clock.exit_status().value_or(-1) << ": "
                          << clock.errors();
            continue;
        }
        EXPECT_TRUE(clock.wait_for_clock_face(*window)) << clock.errors();
        clock.move_and_resize(*window, 1000, 300);
        std::this_thread::sleep_for(milliseconds(1200));
        EXPECT_TRUE(clock.wait_for_clock_face(*window)) << clock.errors();
        EXPECT_EQ(clock.close(*window), 0) << clock.errors();
        // Nothing but the line of a face not asked for.
        std::string errors = clock.errors();
        EXPECT_TRUE(errors.empty() || errors.rfind("taktische-zeit: Courier at ", 0) == 0)
            << errors;
        EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

// At rest the clock looks up and opens no file, the face's font file too: the kernel tells it of
// a change (what the test above changes), where it looked at the file's status each redraw.
TEST(HostileInput, TheClockAtRestLooksAtNoFile)
{
    ClockOnItsOwnFontFolder run("font_at_rest");
    auto& clock = run.clock;
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.click_zone_b(*window);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    // Three seconds: at least two redraws of the face, wherever in the second they begin.
    fs::path const calls = run.scratch.path / "calls";
    std::string const trace = "timeout -s INT 3 strace -f -qq -e trace=%stat,%file -o "
        + calls.string() + " -p " + std::to_string(clock.pid());
    EXPECT_EQ(std::system(trace.c_str()), 124 << 8);
    std::ifstream log(calls);
    std::string const looked_at { std::istreambuf_iterator<char>(log), {} };
    EXPECT_EQ(looked_at, "");
    EXPECT_TRUE(clock.wait_for_clock_face(*window)) << clock.errors();
    EXPECT_EQ(clock.close(*window), 0) << clock.errors();
}

// What FreeType would read of a font file cut short just as it reads it faults with SIGBUS,
// and nothing the library was doing can be finished: the clock ends with one line and status
// 1, where it ended by the signal without a word.
TEST(HostileInput, ABusErrorEndsTheClockWithALine)
{
    RunningProgram clock(BUILT_PROGRAM, fs::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.click_zone_b(*window);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    kill(clock.pid(), SIGBUS);
    EXPECT_TRUE(ends_saying(clock,
        "taktische-zeit: a file it read through memory (a font, or the font library's cache) "
        "became shorter while it ran (SIGBUS)"));
}
