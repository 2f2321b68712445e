// Runs the clock beside three others, each on an X server of its own (a 4K screen at 96 dpi,
// with the fonts the environment configures), and prints what each one and its server cost at
// rest, how late each shows a new minute and what that minute costs its server:
//
//   side_by_side CLOCK WORKING_DIRECTORY WISH PLAIN_CLOCK_TCL XFT_CLOCK [--quick]
//
// The others: `xclock -digital -update 1`, the plain Tcl clock and the minimal re-fitting Xft
// clock. At each window size, 600×200 and 3840×2160, five windows of 30 s of rest (from second
// 20 to 50 of a minute) each followed by the new minute; --quick takes one window of 10 s. CPU
// is read from /proc/PID/schedstat. A new minute counts as shown at the first change of the
// window's pixels after the minute began, against a copy of them taken just before: a redraw
// that shows the old minute again changes nothing.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace {

// Reads the first field of schedstat, the nanoseconds spent running. Callers take two readings and
// use the difference. If the file can't be opened, the result is 0.
double cpu_seconds(pid_t pid)
{
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e9;
}

// Walks the status file word by word up to the VmRSS label and takes the number after it, which is
// in KiB. Returns 0 when there is no such label, for instance when the process is gone.
long resident_kib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string word; status >> word;) {
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// Forks and runs `words` with its output discarded. The chdir comes before the exec, so a relative
// program path containing a slash is looked up from `directory`. A failed chdir or exec shows only
// as exit status 127 in the child; the caller still gets a process id. An empty `display` leaves
// the inherited DISPLAY as it is.
pid_t start(std::vector<std::string> const& words, std::string const& display = "",
    std::string const& directory = ".", int keep_fd = -1)
{
    pid_t pid = fork();
    if (pid == 0) {
        if (!display.empty())
            setenv("DISPLAY", display.c_str(), 1);
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The child would otherwise inherit the connections to the X servers started earlier and
        // both ends of the ready pipe. Only `keep_fd` stays open, the end on which Xvfb reports
        // its display number.
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keep_fd)
                close(fd);
        }
        std::vector<char*> argv;
        for (auto const& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        // execvp finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Waits without a time limit until the process has ended, which also reaps it.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Sorts its own copy, so the caller's values keep their order. An even count gives the mean of the
// middle two: 4, 1, 3, 2 gives 2.5. No values give 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// `format` must take exactly one double, because it is repeated for the median, the minimum and
// the maximum: "%.1f" becomes "%.1f [%.1f–%.1f]". No values give a dash, as when a clock was never
// seen to show a new minute.
std::string spread(std::vector<double> const& values, char const* format)
{
    if (values.empty())
        return "—";
    char text[96];
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::string f = std::string(format) + " [" + format + "–" + format + "]";
    std::snprintf(text, sizeof text, f.c_str(), median(values), *low, *high);
    return text;
}

// One clock on its X server, watched through a connection of its own.
struct Clock {
    Clock(std::string name, std::vector<std::string> command, bool has_zone_selection)
        : name(std::move(name))
        , command(std::move(command))
        , has_zone_selection(has_zone_selection)
    { }

    std::string name;
    std::vector<std::string> command;
    // True for a clock that opens on a selection screen and shows the time only after a click on a
    // zone.
    bool has_zone_selection;
    // -1 means not started. The clean-up after an error stops only ids above 0, since kill with -1
    // would signal every process the user may signal.
    pid_t server { -1 };
    pid_t pid { -1 };
    Display* display { nullptr };
    Window window { 0 };
    int damage_event { 0 };
    // Samples for the current window size, emptied when the size changes. The CPU figures are
    // percent of one core, one per rest window; `late_ms` can hold fewer, as a minute not seen in
    // time adds nothing to it.
    std::vector<double> cpu, server_cpu, late_ms, minute_server_ms;
    long resident { 0 };

    // With -displayfd the server picks a free display number itself and writes it to the pipe once
    // it is ready, so the servers can't collide with each other or with one already running.
    void start_server()
    {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("no pipe");
        server = start({ "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                           "3840x2160x24", "-dpi", "96", "-nolisten", "tcp", "-noreset" },
            "", ".", ready[1]);
        // With the parent's copy of the write end closed, the read below returns 0 if Xvfb exits
        // without writing. Held open here, it would keep that read blocked for good.
        close(ready[1]);
        char number[16] {};
        if (read(ready[0], number, sizeof number - 1) <= 0)
            throw std::runtime_error("Xvfb did not start");
        close(ready[0]);
        // The number arrives with a newline after it, which is cut off: "7\n" gives ":7".
        std::string name = ":" + std::string(number, strcspn(number, "\n"));
        for (int tries = 0; !display && tries < 100; ++tries) {
            display = XOpenDisplay(name.c_str());
            if (!display)
                std::this_thread::sleep_for(milliseconds(50));
        }
        if (!display)
            throw std::runtime_error("no connection to " + name);
        int error_base;
        XDamageQueryExtension(display, &damage_event, &error_base);
        // Extension events are numbered from a base that the server assigns, so the type to
        // compare against is known only at run time.
        damage_event += XDamageNotify;
        // Hands the display name to launch(), which must read it before the next clock's server
        // overwrites it.
        setenv("SIDE_BY_SIDE_DISPLAY", name.c_str(), 1);
    }

    // Polls the root's children every 20 ms for a mapped window at least 100 pixels wide, which
    // passes over small helper windows. Throws when the patience runs out.
    Window top_level(int patience_ms)
    {
        for (int waited = 0; waited < patience_ms; waited += 20) {
            Window root, parent, *children = nullptr;
            unsigned count = 0;
            XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
            Window found = 0;
            for (unsigned i = 0; i < count && !found; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes)
                    && attributes.map_state == IsViewable && attributes.width >= 100)
                    found = children[i];
            }
            if (children)
                XFree(children);
            if (found)
                return found;
            std::this_thread::sleep_for(milliseconds(20));
        }
        throw std::runtime_error(name + " showed no window");
    }

    // Reads from the root window, so it gets what the screen shows at that point, whichever window
    // drew it. An image that can't be read gives 0, the same as black.
    unsigned long pixel_at(int x, int y)
    {
        XImage* image
            = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
        if (image)
            XDestroyImage(image);
        return pixel;
    }

    void launch(std::string const& directory)
    {
        start_server();
        pid = start(command, getenv("SIDE_BY_SIDE_DISPLAY"), directory);
        window = top_level(10000);
        if (has_zone_selection) {
            // Zone B, the middle button of the selection screen, at the centre of its frame,
            // once the window has its opening size and the button is drawn.
            int x = 0, y = 0;
            // A 600x200 window at 100,100 gives the point 400,240. A pixel other than 0 there
            // means that something has been drawn over black. After about 10 s the click is sent
            // anyway.
            for (int waited = 0; waited < 10000; waited += 20) {
                XWindowAttributes attributes;
                XGetWindowAttributes(display, window, &attributes);
                x = attributes.x + attributes.width / 2;
                y = attributes.y + attributes.height * 7 / 10;
                if (attributes.width == 600 && attributes.height == 200 && pixel_at(x, y) != 0)
                    break;
                std::this_thread::sleep_for(milliseconds(20));
            }
            XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
            XTestFakeButtonEvent(display, 1, True, CurrentTime);
            // The release follows the press by 50 ms.
            XTestFakeButtonEvent(display, 1, False, 50);
            XSync(display, False);
        }
    }

    // Every window of the clock reports what is drawn into it.
    void watch_damage(Window parent)
    {
        XDamageCreate(display, parent, XDamageReportRawRectangles);
        Window root, up, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, parent, &root, &up, &children, &count);
        for (unsigned i = 0; i < count; ++i)
            watch_damage(children[i]);
        if (children)
            XFree(children);
    }

    // The window goes to the screen's top left corner, so a copy of the screen from 0,0 at this
    // size is a copy of the window. watch_new_minute() relies on that.
    void resize(int width, int height)
    {
        XMoveResizeWindow(display, window, 0, 0, width, height);
        XSync(display, False);
    }

    // The sync first brings in every event the server has sent so far; then they are all thrown
    // away, so that old damage isn't taken for new.
    void drain()
    {
        XSync(display, False);
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
    }
};

// Whether the screen at the rows of `area` differs from `before`, a copy of the top left of the
// screen.
bool differs(Clock& clock, XImage* before, XRectangle area)
{
    // Five rows spread over the area stand for all of it, which keeps the images fetched small: an
    // area 60 high at y 0 is compared at rows 10, 20, 30, 40 and 50.
    for (int k = 1; k <= 5; ++k) {
        int y = area.y + area.height * k / 6;
        // Clips to the copy, since XGetPixel must not be asked for a point outside it.
        int width = std::min<int>(area.width, before->width - area.x);
        if (y >= before->height || width <= 0)
            continue;
        XImage* row = XGetImage(clock.display, DefaultRootWindow(clock.display), area.x, y, width,
            1, AllPlanes, ZPixmap);
        if (!row)
            continue;
        bool changed = false;
        for (int x = 0; x < width && !changed; ++x)
            changed = XGetPixel(row, x, 0) != XGetPixel(before, area.x + x, y);
        XDestroyImage(row);
        if (changed)
            return true;
    }
    return false;
}

// Waits for the next minute and notes, for each clock, how late its pixels change.
void watch_new_minute(std::vector<Clock>& clocks, int width, int height)
{
    // The caller must get here well before the minute ends: the rest window closes at second 50,
    // or 55 with --quick.
    auto minute = ceil<minutes>(system_clock::now());
    std::this_thread::sleep_until(minute - milliseconds(900));
    std::vector<XImage*> before;
    for (auto& clock : clocks) {
        // The copies are made before the servers' CPU is read, so the cost of fetching a whole 4K
        // image stays out of the new minute's figure.
        before.push_back(XGetImage(clock.display, DefaultRootWindow(clock.display), 0, 0, width,
            height, AllPlanes, ZPixmap));
        clock.drain();
    }
    std::this_thread::sleep_until(minute - milliseconds(300));
    std::vector<double> server_before;
    for (auto& clock : clocks)
        server_before.push_back(cpu_seconds(clock.server));
    std::vector<std::optional<double>> late(clocks.size());
    auto give_up = minute + seconds(4);
    while (system_clock::now() < give_up
        && std::any_of(late.begin(), late.end(), [](auto const& l) { return !l; })) {
        std::vector<pollfd> connections;
        for (auto& clock : clocks)
            connections.push_back({ ConnectionNumber(clock.display), POLLIN, 0 });
        // Xlib may already have read events into its own queue, where poll can't see them. The 5
        // ms limit makes sure that XPending looks there soon, and that the deadline is checked.
        poll(connections.data(), connections.size(), 5);
        for (size_t i = 0; i < clocks.size(); ++i) {
            auto& clock = clocks[i];
            while (XPending(clock.display)) {
                XEvent event;
                XNextEvent(clock.display, &event);
                // The time is taken before the pixels are compared, so the comparison doesn't add
                // to the lateness.
                auto now = system_clock::now();
                // Redraws before the minute don't count, nor does anything after the first change,
                // but their events are still taken off the queue.
                if (event.type != clock.damage_event || now < minute || late[i])
                    continue;
                auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
                int x = 0, y = 0;
                Window child;
                // Damage is given relative to the window drawn into, while the copy is in screen
                // coordinates.
                XTranslateCoordinates(clock.display, damage.drawable,
                    DefaultRootWindow(clock.display), damage.area.x, damage.area.y, &x, &y, &child);
                XRectangle area { short(x), short(y), damage.area.width, damage.area.height };
                if (differs(clock, before[i], area))
                    late[i] = duration<double, std::milli>(now - minute).count();
            }
        }
    }
    std::this_thread::sleep_until(minute + milliseconds(1700));
    for (size_t i = 0; i < clocks.size(); ++i) {
        auto& clock = clocks[i];
        if (late[i])
            clock.late_ms.push_back(*late[i]);
        // The rest window measured just before this minute gives the server's usual load, from
        // percent to seconds of CPU per second. The 2.0 is the span in seconds from 300 ms before
        // the minute to 1700 ms after it. At 0.5 % the share taken off is 0.005 * 2.0 = 0.01 s, or
        // 10 ms.
        double rest_rate = clock.server_cpu.empty() ? 0 : clock.server_cpu.back() / 100;
        double spent = cpu_seconds(clock.server) - server_before[i] - 2.0 * rest_rate;
        clock.minute_server_ms.push_back(1000 * spent);
        XDestroyImage(before[i]);
        clock.drain();
    }
}

}

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr,
            "usage: side_by_side CLOCK WORKING_DIRECTORY WISH PLAIN_CLOCK_TCL XFT_CLOCK "
            "[--quick]\n");
        return 2;
    }
    bool quick = argc > 6 && std::string(argv[6]) == "--quick";
    int windows = quick ? 1 : 5;
    int window_seconds = quick ? 10 : 30;
    // All clocks are added before any is launched, and "this clock" must stay first: the first row
    // printed is the reference for the others.
    std::vector<Clock> clocks;
    clocks.emplace_back("this clock", std::vector<std::string> { argv[1] }, true);
    clocks.emplace_back("xclock -digital -update 1",
        std::vector<std::string> {
            "xclock", "-digital", "-update", "1", "-geometry", "600x200+0+0" },
        false);
    clocks.emplace_back("re-fitting Xft clock", std::vector<std::string> { argv[5] }, false);
    clocks.emplace_back("plain Tcl clock", std::vector<std::string> { argv[3], argv[4] }, true);
    try {
        for (auto& clock : clocks)
            clock.launch(argv[2]);
        std::printf("%d window(s) of %d s at rest per size, each followed by a new minute; "
                    "median [min–max]\n",
            windows, window_seconds);
        for (auto [width, height] : { std::pair(600, 200), std::pair(3840, 2160) }) {
            for (auto& clock : clocks) {
                clock.resize(width, height);
                clock.cpu.clear(), clock.server_cpu.clear(), clock.late_ms.clear();
                clock.minute_server_ms.clear();
            }
            // Lets the redraws caused by the new size, and on the first round by the zone click,
            // die down before damage is watched and CPU is read.
            std::this_thread::sleep_for(seconds(3));
            for (auto& clock : clocks) {
                clock.watch_damage(clock.window);
                clock.drain();
            }
            for (int window = 0; window < windows; ++window) {
                // From second 20 of a minute (45 for a short window), well away from the next.
                auto now = system_clock::now();
                auto minute = floor<minutes>(now);
                auto begin = minute + seconds(quick ? 45 : 20);
                // If the starting second has passed or is less than 200 ms away, the window moves
                // to the next minute: at second 51 it begins 29 s later.
                if (begin < now + milliseconds(200))
                    begin += minutes(1);
                std::this_thread::sleep_until(begin);
                std::vector<double> cpu_before, server_before;
                for (auto& clock : clocks) {
                    cpu_before.push_back(cpu_seconds(clock.pid));
                    server_before.push_back(cpu_seconds(clock.server));
                }
                auto started = steady_clock::now();
                std::this_thread::sleep_for(seconds(window_seconds));
                // Divides by the time that really passed, since a sleep can overrun. 0.03 s of CPU
                // in 30 s is 0.1 %.
                double wall = duration<double>(steady_clock::now() - started).count();
                for (size_t i = 0; i < clocks.size(); ++i) {
                    clocks[i].cpu.push_back(
                        100 * (cpu_seconds(clocks[i].pid) - cpu_before[i]) / wall);
                    clocks[i].server_cpu.push_back(
                        100 * (cpu_seconds(clocks[i].server) - server_before[i]) / wall);
                }
                // Must come after the server's rest figure has been stored, because that figure's
                // last entry is subtracted there.
                watch_new_minute(clocks, width, height);
            }
            std::printf("\n%dx%d\n%-27s %-26s %-26s %-26s %-22s %s\n", width, height, "", "CPU %",
                "its X server %", "both %", "new minute shown, ms", "server per new minute, ms");
            std::vector<double> reference;
            for (auto& clock : clocks) {
                clock.resident = resident_kib(clock.pid);
                std::vector<double> both;
                // Adds the two per window, so the median and the range are those of the sums, not
                // sums of separate medians.
                for (size_t w = 0; w < clock.cpu.size(); ++w)
                    both.push_back(clock.cpu[w] + clock.server_cpu[w]);
                std::printf("%-27s %-26s %-26s %-26s %-22s %s   (%.1f MiB)\n", clock.name.c_str(),
                    spread(clock.cpu, "%.4f").c_str(), spread(clock.server_cpu, "%.4f").c_str(),
                    spread(both, "%.4f").c_str(), spread(clock.late_ms, "%.1f").c_str(),
                    spread(clock.minute_server_ms, "%.1f").c_str(), clock.resident / 1024.0);
                // For each later clock, a ratio below 1 means the first one costs less: medians of
                // 0.2 % and 0.4 % give 0.50. The floor of 1e-9 avoids dividing by zero.
                if (reference.empty())
                    reference = both;
                else
                    std::printf("%-27s this clock + server / this one + server: %.2f\n", "",
                        median(reference) / std::max(median(both), 1e-9));
            }
        }
    } catch (std::exception const& error) {
        std::fprintf(stderr, "side_by_side: %s\n", error.what());
        // A launch may have failed halfway, so some clocks can have a server but no program, or
        // neither.
        for (auto& clock : clocks) {
            if (clock.pid > 0)
                stop(clock.pid);
            if (clock.server > 0)
                stop(clock.server);
        }
        return 1;
    }
    // The order matters: the program goes while its server still runs, and our own connection is
    // closed before the server ends, as Xlib treats a lost server as a fatal error.
    for (auto& clock : clocks) {
        stop(clock.pid);
        XCloseDisplay(clock.display);
        stop(clock.server);
    }
}
