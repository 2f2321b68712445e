// Once its selection shows, the clock can no longer start a program, write a file or open a
// connection (clock_window/confinement.h). Seen from outside: in the process's status, and
// through the build for development, which runs the scripts that other clients send it.

#include "support/environment_variable.h"
#include "support/outsider.h"
#include "support/running_program.h"
#include "support/scratch_folder.h"
#include "support/window_pixels.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <tcl.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// Last: Xlib's macros clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace std::chrono;

namespace {

constexpr auto patience = seconds(10);

// The value of a field of the process's status ("Seccomp"), or nothing without one.
std::optional<std::string> status_field(pid_t pid, std::string const& name)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(name + ":")) {
            std::istringstream value(line.substr(name.size() + 1));
            std::string word;
            value >> word;
            return word;
        }
    }
    return std::nullopt;
}

// Waits until `condition` holds; tells whether it did.
template<class Condition> bool wait_until(Condition condition)
{
    auto deadline = steady_clock::now() + patience;
    while (!condition()) {
        if (steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return true;
}

// Waits until the program runs under a seccomp filter (mode 2).
bool wait_until_confined(RunningProgram& clock)
{
    return wait_until([&] { return status_field(clock.pid(), "Seccomp") == "2"; });
}

class EveryBuild : public testing::TestWithParam<char const*> { };

TEST_P(EveryBuild, IsConfinedOnceItsSelectionShowsAndWorksOn)
{
    RunningProgram clock(GetParam(), std::filesystem::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    EXPECT_TRUE(wait_until_confined(clock)) << status_field(clock.pid(), "Seccomp").value_or("");
    EXPECT_EQ(status_field(clock.pid(), "NoNewPrivs"), "1");
    // A filter of its own, on top of those the test may run under (the kernel counts them
    // from 5.9 on).
    auto filters = status_field(clock.pid(), "Seccomp_filters");
    auto own_filters = status_field(getpid(), "Seccomp_filters");
    if (filters && own_filters) {
        EXPECT_EQ(std::stoi(*filters), std::stoi(*own_filters) + 1);
    }
    clock.click_zone_b(*window);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    // In the sanitizer build after LeakSanitizer's check at exit, which needs a tracer.
    EXPECT_EQ(clock.close(*window), 0);
    EXPECT_EQ(clock.errors(), "");
}

// The one in the build tree, the one that answers send, and the one that is installed (which finds
// no icon where it looks from the build tree, and says so on standard output).
INSTANTIATE_TEST_SUITE_P(
    Built, EveryBuild, testing::Values(BUILT_PROGRAM, ANSWERING_PROGRAM, PACKAGED_PROGRAM));

// The reason Tcl gives for `error` where the kernel has Landlock; nothing (the attempt is left
// out) where it has not.
char const* where_landlock_is(int error)
{
    bool present = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) > 0;
    return present ? Tcl_ErrnoMsg(error) : nullptr;
}

// What a script sent to the clock tries, each of which the running clock refuses.
struct Attempt {
    char const* what;
    char const* script; // MADE, KEPT, PORT and SHARED_LIBRARY stand for two files' paths,
    // a listening port and a library of native code
    // How Tcl's error ends where Tcl passes the system's reason on: ENOSYS in its words
    // ("function not implemented"), the filter's answer to every call it does not let through.
    char const* reason = Tcl_ErrnoMsg(ENOSYS);
};

Attempt const attempts[] = {
    // Tcl makes a pipe for the program's output first, which the filter refuses.
    { "starting a program", "exec touch MADE" },
    { "starting a program with its output to standard error", "exec touch MADE >@ stderr" },
    { "writing a new file", "open MADE w" },
    { "creating a file to read", "open MADE {RDONLY CREAT}" },
    { "appending to a file", "open KEPT a" },
    { "opening a file to read and write", "open KEPT r+" },
    { "emptying a file", "open KEPT {RDONLY TRUNC}" },
    { "removing a file", "file delete KEPT" },
    { "renaming a file", "file rename KEPT MADE" },
    { "making a folder", "file mkdir MADE" },
    { "a hard link", "file link -hard MADE KEPT" },
    { "a symbolic link", "file link -symbolic MADE KEPT" },
    { "changing a file's mode", "file attributes KEPT -permissions 0777" },
    { "a server socket", "socket -server cmd 0" },
    // Tcl gives a reason of its own when no address could be tried.
    { "a connection", "socket 127.0.0.1 PORT", "" },
    // Landlock, where the kernel has it: a file outside the folders the clock reads (the
    // answer names EACCES there, ENOSYS never: the filter lets a read-only open through).
    { "reading a file of the user", "close [open KEPT]", where_landlock_is(EACCES) },
    // Native code: Landlock refuses its file, the filter any mapping of code (the reasons are
    // the dynamic loader's).
    { "loading native code", "load SHARED_LIBRARY", "" },
};

std::string with_words(
    std::string script, std::vector<std::pair<char const*, std::string>> const& words)
{
    for (auto const& [word, value] : words) {
        for (auto at = script.find(word); at != std::string::npos; at = script.find(word))
            script.replace(at, std::strlen(word), value);
    }
    return script;
}

// A TCP port on 127.0.0.1 that takes connections, for as long as it lives.
struct ListeningPort {
    ListeningPort()
        : socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto any = reinterpret_cast<sockaddr*>(&address);
        if (socket < 0 || bind(socket, any, length) != 0 || listen(socket, 4) != 0
            || getsockname(socket, any, &length) != 0)
            throw std::runtime_error("no port to listen on");
        number = ntohs(address.sin_port);
    }
    ~ListeningPort() { close(socket); }
    ListeningPort(ListeningPort const&) = delete;
    ListeningPort& operator=(ListeningPort const&) = delete;

    bool was_connected_to()
    {
        int connection = accept(socket, nullptr, nullptr);
        if (connection >= 0)
            close(connection);
        return connection >= 0;
    }

    int socket;
    int number = 0;
};

// The fonts the face is drawn in, as the clock itself tells them.
constexpr char const* face_fonts = "lsort -unique [lmap i [.canvas find all] "
                                   "{if {[.canvas type $i] ne {text}} continue; "
                                   ".canvas itemcget $i -font}]";

bool shows(std::vector<unsigned long> const& pixels, unsigned long colour)
{
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

// Sets the wall clock of every process that reads the shift file (the clock's and this one)
// to 1.5 s before the beginning of a minute, and tells the minute, in zone B, as "hhmm".
std::string step_wall_clock_to_just_before_a_minute()
{
    auto now = system_clock::now();
    auto minute = ceil<minutes>(now) + minutes(1);
    duration<double> shift = minute - milliseconds(1500) - now;
    std::ofstream(std::getenv("FAKE_CLOCK_SHIFT_FILE")) << std::to_string(shift.count()) << '\n';
    auto in_zone_b = minute + hours(2);
    hh_mm_ss time(in_zone_b - floor<days>(in_zone_b));
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d", static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()));
    return text;
}

TEST(Confinement, ScriptsSentToTheRunningClockReachNoFurther)
{
    std::ofstream(std::getenv("FAKE_CLOCK_SHIFT_FILE")) << "0\n";
    ScratchFolder folder("confinement");
    auto made = folder.path / "made";
    auto kept = folder.path / "kept";
    std::ofstream(kept) << "kept\n";
    std::filesystem::permissions(kept, std::filesystem::perms(0644));
    RunningProgram clock(ANSWERING_PROGRAM, folder.path);
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    ASSERT_TRUE(wait_until_confined(clock));
    clock.click_zone_b(*window);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    Outsider outsider;
    ListeningPort port;
    for (auto const& attempt : attempts) {
        if (!attempt.reason)
            continue;
        auto script = with_words(attempt.script,
            { { "MADE", "{" + made.string() + "}" }, { "KEPT", "{" + kept.string() + "}" },
                { "PORT", std::to_string(port.number) }, { "SHARED_LIBRARY", SECCOMP_REFUSED } });
        auto answer = outsider.send(script.c_str());
        EXPECT_TRUE(answer.starts_with("error: ") && answer.ends_with(attempt.reason))
            << attempt.what << " (" << script << "): " << answer;
    }
    EXPECT_FALSE(port.was_connected_to());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(made)));
    std::ifstream kept_file(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept_file), {}), "kept\n");
    EXPECT_EQ(std::filesystem::status(kept).permissions(), std::filesystem::perms(0644));

    // The clock goes on: a new size, in a font FreeType opens now,
    auto fonts_before = outsider.send(face_fonts);
    // No structured binding: clang 14 cannot capture one.
    int width = clock.opening_size().first, height = clock.opening_size().second;
    clock.move_and_resize(*window, width * 5 / 2, height * 2);
    EXPECT_TRUE(wait_until([&] { return outsider.send(face_fonts) != fonts_before; }))
        << fonts_before;
    EXPECT_TRUE(wait_until([&] {
        auto beyond = window_pixels(clock.display(), *window, width, 0, width, height * 2);
        return shows(beyond, 0x00ff00) && shows(beyond, 0xffff00);
    })) << "nothing drawn beyond the opening size";
    // a new minute,
    auto minute = step_wall_clock_to_just_before_a_minute();
    EXPECT_TRUE(wait_until([&] { return outsider.face_line().substr(0, 6).ends_with(minute); }))
        << outsider.face_line() << " in place of " << minute;
    // and its end.
    EXPECT_EQ(clock.close(*window), 0);
    EXPECT_EQ(clock.errors(), "");
}

TEST(Confinement, AFilterTheKernelRefusesIsSaidOnceAndTheClockRunsOn)
{
    char const* preloaded = std::getenv("LD_PRELOAD");
    EnvironmentVariable preload("LD_PRELOAD",
        std::string(SECCOMP_REFUSED) + (preloaded ? std::string(":") + preloaded : ""));
    RunningProgram clock(BUILT_PROGRAM, std::filesystem::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    EXPECT_TRUE(wait_until([&] { return !clock.errors().empty(); }));
    EXPECT_EQ(clock.errors(),
        "taktische-zeit: runs on without its seccomp filter: seccomp_load: "
            + std::string(Tcl_ErrnoMsg(EINVAL)) + "\n");
    EXPECT_EQ(status_field(clock.pid(), "Seccomp"), "0");
    clock.click_zone_b(*window);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    EXPECT_EQ(clock.close(*window), 0);
}

}

namespace {

// One press and release of the key, as the keyboard sends it.
void press(Display* display, KeySym keysym)
{
    KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// What a user does besides a click: the zone chosen with the keyboard, a window as large as a
// 4K screen, the window hidden and shown again.
TEST(Confinement, TheKeyboardAWholeScreenAndAnExposureStillWork)
{
    RunningProgram clock(ANSWERING_PROGRAM, std::filesystem::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    ASSERT_TRUE(wait_until_confined(clock));
    Outsider outsider;
    outsider.send("focus -force .");
    ASSERT_TRUE(wait_until([&] { return outsider.send("focus") == "."; }));
    press(clock.display(), XK_Tab);
    ASSERT_TRUE(wait_until([&] { return outsider.send("focus") == ".button_frame.zone_A"; }))
        << outsider.send("focus");
    press(clock.display(), XK_space);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));

    auto fonts_before = outsider.send(face_fonts);
    clock.move_and_resize(*window, 3840, 2160);
    EXPECT_TRUE(wait_until([&] { return outsider.send(face_fonts) != fonts_before; }))
        << fonts_before;
    auto drawn_far_out = [&] {
        auto far_out = window_pixels(clock.display(), *window, 1920, 0, 1920, 2160);
        return shows(far_out, 0x00ff00) && shows(far_out, 0xffff00);
    };
    EXPECT_TRUE(wait_until(drawn_far_out)) << "nothing drawn in the right half";

    XUnmapWindow(clock.display(), *window);
    XSync(clock.display(), False);
    ASSERT_TRUE(wait_until([&] { return outsider.send("winfo ismapped .") == "0"; }));
    XMapWindow(clock.display(), *window);
    XSync(clock.display(), False);
    ASSERT_TRUE(wait_until([&] { return outsider.send("winfo ismapped .") == "1"; }));
    EXPECT_TRUE(wait_until(drawn_far_out)) << "nothing drawn after the exposure";

    EXPECT_EQ(clock.close(*window), 0);
    EXPECT_EQ(clock.errors(), "");
}

}
