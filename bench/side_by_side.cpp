// Runs the clock beside others, each on an X server of its own (a 4K screen at 96 dpi), and
// prints what each one and its server cost at rest, how often each wakes, how late each shows a
// new minute and what that minute costs its server, and at the end how many system calls each
// makes at rest:
//
//   side_by_side CLOCK WORKING_DIRECTORY WISH PLAIN_CLOCK_TCL XFT_CLOCK [--quick]
//       [--more-fonts FONTCONFIG_FILE]
//
// The others: the minimal Xft clock (bench/xft_clock.cpp), which draws only when its text
// changes and is the mark the others are measured against, the Xft clock that proves its size
// every second with the fonts the clock makes, `xclock -digital -update 1` beside them, and the
// plain Tcl clock. The fonts are those the environment configures; --more-fonts adds the clock
// and the Xft clock that proves its size once more with the fonts of that fontconfig file (in
// place of the plain Tcl clock).
//
// At each window size, 600×200 and 3840×2160, five windows of 30 s of rest (from second 20 to
// 50 of a minute) each followed by the new minute; --quick takes one window of 10 s. CPU is
// that of every thread of the process (/proc/PID/task/*/schedstat) and of every thread of its
// server; wake-ups are the context switches of every thread. Each figure is the median and the
// range over the windows, a ratio to the minimal Xft clock that of the two in the same window. A
// new minute counts as shown at the first change of the window's pixels after the minute began,
// against a copy of them taken just before, seen by the same watch on every clock at once: a
// redraw that shows the old minute again changes nothing; the first minute after each resize is
// also given on its own. System calls are counted over 20 s at rest by `perf trace -s`, which
// reads the kernel's trace points and does not slow the program it counts, or where perf cannot
// by `strace -f -c`, which stops the program at each call.
//
// An X error, a lost server or a program that ends ends the run with a message, and every
// program it started is stopped.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace {

constexpr int screen_dpi = 96;

// Every process this run started, to stop however it ends.
pid_t started[64];
int started_count = 0;

void stop_everything()
{
    for (int i = 0; i < started_count; ++i)
        kill(started[i], SIGTERM);
    for (int i = 0; i < started_count; ++i) {
        int waited = 0;
        while (waitpid(started[i], nullptr, WNOHANG) == 0 && waited++ < 100)
            usleep(20000);
        kill(started[i], SIGKILL);
        waitpid(started[i], nullptr, 0);
    }
    started_count = 0;
}

[[noreturn]] void end_run(std::string const& message)
{
    std::fprintf(stderr, "side_by_side: %s\n", message.c_str());
    stop_everything();
    std::_Exit(1);
}

void on_signal(int)
{
    for (int i = 0; i < started_count; ++i)
        kill(started[i], SIGKILL);
    _exit(1);
}

std::vector<std::string> tasks_of(pid_t pid)
{
    std::vector<std::string> tasks;
    std::string folder = "/proc/" + std::to_string(pid) + "/task";
    if (DIR* directory = opendir(folder.c_str())) {
        while (dirent* entry = readdir(directory)) {
            if (entry->d_name[0] != '.')
                tasks.push_back(folder + "/" + entry->d_name);
        }
        closedir(directory);
    }
    return tasks;
}

// The CPU time of every thread of the process so far, to the nanosecond.
double cpu_seconds(pid_t pid)
{
    double total = 0;
    for (auto const& task : tasks_of(pid)) {
        std::ifstream schedstat(task + "/schedstat");
        double nanoseconds = 0;
        schedstat >> nanoseconds;
        total += nanoseconds / 1e9;
    }
    return total;
}

// How often the threads of the process were switched to so far: each wake-up is one.
long context_switches(pid_t pid)
{
    long total = 0;
    for (auto const& task : tasks_of(pid)) {
        std::ifstream status(task + "/status");
        for (std::string word; status >> word;) {
            if (word == "voluntary_ctxt_switches:" || word == "nonvoluntary_ctxt_switches:") {
                long count = 0;
                status >> count;
                total += count;
            }
        }
    }
    return total;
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

pid_t start(std::vector<std::string> const& words, std::map<std::string, std::string> const& env,
    std::string const& directory = ".", int keep_fd = -1, bool quiet = true)
{
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0)
        end_run("cannot fork");
    if (pid == 0) {
        // Ends with this run, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        for (auto const& [name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        if (chdir(directory.c_str()) != 0)
            _exit(127);
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        if (quiet)
            dup2(null, STDERR_FILENO);
        for (int fd = 3; fd < 256; ++fd) {
            if (fd != keep_fd)
                close(fd);
        }
        std::vector<char*> argv;
        for (auto const& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    started[started_count++] = pid;
    return pid;
}

bool has_ended(pid_t pid)
{
    int status;
    return waitpid(pid, &status, WNOHANG) == pid;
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

// X errors: inside a search of windows that may come and go they are expected and counted;
// anywhere else they end the run.
thread_local int expected_errors = -1;

int on_x_error(Display* display, XErrorEvent* error)
{
    if (expected_errors >= 0) {
        ++expected_errors;
        return 0;
    }
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    end_run(std::string("X error on ") + DisplayString(display) + ": " + text + " (request "
        + std::to_string(error->request_code) + "." + std::to_string(error->minor_code) + ")");
}

int on_x_io_error(Display* display)
{
    end_run(std::string("lost the X server ") + DisplayString(display));
}

struct ExpectErrors {
    explicit ExpectErrors(Display* display)
        : display(display)
    {
        XSync(display, False);
        expected_errors = 0;
    }
    ~ExpectErrors()
    {
        XSync(display, False);
        expected_errors = -1;
    }
    Display* display;
};

struct Stamped {
    XEvent event;
    system_clock::time_point at;
};

// One clock on its X server, watched through a connection of its own.
struct Clock {
    Clock(std::string name, std::vector<std::string> command, bool has_zone_selection,
        std::map<std::string, std::string> env = {})
        : name(std::move(name))
        , command(std::move(command))
        , has_zone_selection(has_zone_selection)
        , env(std::move(env))
    { }

    std::string name;
    std::vector<std::string> command;
    bool has_zone_selection;
    std::map<std::string, std::string> env;
    pid_t server { -1 };
    pid_t pid { -1 };
    Display* display { nullptr };
    Window window { 0 };
    int damage_event { 0 };
    std::vector<double> cpu, server_cpu, wakeups, late_ms, minute_server_ms;
    long resident { 0 };
    int threads { 0 };
    std::optional<double> calls_per_second, file_calls_per_second, empty_reads_per_second;
    std::vector<Stamped> events;

    void start_server()
    {
        int ready[2];
        if (pipe(ready) != 0)
            end_run("no pipe");
        server = start(
            { "Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "3840x2160x24",
                "-dpi", std::to_string(screen_dpi), "-nolisten", "tcp", "-noreset" },
            {}, ".", ready[1]);
        close(ready[1]);
        // The server writes its display's number once it accepts clients.
        std::string number;
        char c;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty())
            end_run("Xvfb for " + name + " did not start");
        std::string display_name = ":" + number;
        display = XOpenDisplay(display_name.c_str());
        if (!display)
            end_run("no connection to " + display_name + " for " + name);
        int error_base;
        if (!XDamageQueryExtension(display, &damage_event, &error_base))
            end_run("no DAMAGE on " + display_name);
        damage_event += XDamageNotify;
        env["DISPLAY"] = display_name;
    }

    void check_running() const
    {
        if (has_ended(server))
            end_run("the X server of " + name + " ended");
        if (has_ended(pid))
            end_run(name + " ended");
    }

    // The clock's top-level window, once it is shown at least `width` wide.
    Window top_level(int width, int patience_ms)
    {
        for (int waited = 0; waited < patience_ms; waited += 20) {
            check_running();
            Window found = 0;
            {
                ExpectErrors windows_may_go(display);
                Window root, parent, *children = nullptr;
                unsigned count = 0;
                if (XQueryTree(
                        display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
                    for (unsigned i = 0; i < count && !found; ++i) {
                        XWindowAttributes attributes;
                        if (XGetWindowAttributes(display, children[i], &attributes)
                            && attributes.map_state == IsViewable && attributes.width >= width)
                            found = children[i];
                    }
                }
                if (children)
                    XFree(children);
            }
            if (found)
                return found;
            std::this_thread::sleep_for(milliseconds(20));
        }
        end_run(name + " showed no window");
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
        pid = start(command, env, directory);
        if (!has_zone_selection) {
            window = top_level(100, 10000);
            return;
        }
        // The window opens at 600×200 times the screen's pixels per point: 800×267 at 96 dpi.
        double scale = std::max(1.0, screen_dpi / 72.0);
        int width = int(std::lround(600 * scale)), height = int(std::lround(200 * scale));
        window = top_level(width, 10000);
        // Zone B, the middle button of the selection screen, at the centre of its frame, once
        // the window has its opening size and the button is drawn.
        int x = 0, y = 0;
        for (int waited = 0;; waited += 20) {
            check_running();
            XWindowAttributes attributes;
            XGetWindowAttributes(display, window, &attributes);
            x = attributes.x + attributes.width / 2;
            y = attributes.y + attributes.height * 7 / 10;
            if (attributes.width == width && attributes.height == height && pixel_at(x, y) != 0)
                break;
            if (waited > 10000)
                end_run(name + " did not open at " + std::to_string(width) + "x"
                    + std::to_string(height) + " with its buttons drawn");
            std::this_thread::sleep_for(milliseconds(20));
        }
        XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, 50);
        XSync(display, False);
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

    // Takes what the server sent, each event with the time it was read.
    void take_events()
    {
        auto now = system_clock::now();
        while (XPending(display)) {
            Stamped stamped;
            XNextEvent(display, &stamped.event);
            stamped.at = now;
            events.push_back(stamped);
        }
    }

    void drain()
    {
        XSync(display, False);
        take_events();
        events.clear();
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

// Waits for the next minute and notes, for each clock, how late its pixels change: the same
// watch for every clock, each in a thread of its own on the clock's own connection, so that a
// clock whose server is busy drawing delays no other's. Each event is stamped when it is read,
// before any is looked at.
void watch_new_minute(std::vector<Clock>& clocks, int width, int height)
{
    auto minute = ceil<minutes>(system_clock::now());
    std::this_thread::sleep_until(minute - milliseconds(900));
    std::vector<XImage*> before;
    for (auto& clock : clocks) {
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
    auto watch = [&](std::size_t i) {
        auto& clock = clocks[i];
        pollfd connection { ConnectionNumber(clock.display), POLLIN, 0 };
        while (!late[i] && system_clock::now() < give_up) {
            poll(&connection, 1, 5);
            clock.take_events();
            for (auto const& [event, at] : clock.events) {
                if (event.type != clock.damage_event || at < minute || late[i])
                    continue;
                auto& damage = reinterpret_cast<XDamageNotifyEvent const&>(event);
                int x = 0, y = 0;
                Window child;
                {
                    // The window may be gone; then its damage tells nothing.
                    ExpectErrors window_may_be_gone(clock.display);
                    XTranslateCoordinates(clock.display, damage.drawable,
                        DefaultRootWindow(clock.display), damage.area.x, damage.area.y, &x, &y,
                        &child);
                }
                XRectangle area { short(x), short(y), damage.area.width, damage.area.height };
                if (differs(clock, before[i], area))
                    late[i] = duration<double, std::milli>(at - minute).count();
            }
            clock.events.clear();
        }
    };
    std::vector<std::thread> watchers;
    for (std::size_t i = 0; i < clocks.size(); ++i)
        watchers.emplace_back(watch, i);
    for (auto& watcher : watchers)
        watcher.join();
    std::this_thread::sleep_until(minute + milliseconds(1700));
    for (size_t i = 0; i < clocks.size(); ++i) {
        auto& clock = clocks[i];
        if (late[i])
            clock.late_ms.push_back(*late[i]);
        double rest_rate = clock.server_cpu.empty() ? 0 : clock.server_cpu.back() / 100;
        double spent = cpu_seconds(clock.server) - server_before[i] - 2.0 * rest_rate;
        clock.minute_server_ms.push_back(1000 * spent);
        XDestroyImage(before[i]);
        clock.drain();
    }
}

// The next moment at `second` of a minute, at least a moment from now.
system_clock::time_point next_second_of_minute(int second)
{
    auto now = system_clock::now();
    auto begin = floor<minutes>(now) + seconds(second);
    if (begin < now + milliseconds(200))
        begin += minutes(1);
    return begin;
}

// Whether perf can count this machine's system calls through the kernel's trace points.
bool perf_counts_system_calls()
{
    return std::system("perf trace -s -o /dev/null -- true >/dev/null 2>&1") == 0;
}

// System calls of each clock at rest, all at once, over `length`: `perf trace -s` where
// `by_perf`, else `strace -f -c`. Each summary gives a line for each call: its name, how many,
// how many failed.
void count_system_calls(std::vector<Clock>& clocks, seconds length, bool by_perf)
{
    std::this_thread::sleep_until(next_second_of_minute(20));
    std::vector<std::pair<pid_t, std::string>> counters;
    for (auto& clock : clocks) {
        std::string output = "/tmp/side_by_side_calls_" + std::to_string(clock.pid);
        std::string pid = std::to_string(clock.pid);
        std::vector<std::string> command = by_perf
            ? std::vector<std::string> { "perf", "trace", "-s", "-o", output, "-p", pid }
            : std::vector<std::string> { "strace", "-f", "-c", "-qq", "-o", output, "-p", pid };
        counters.emplace_back(start(command, {}), output);
    }
    // Either counts from when it has attached to every thread.
    std::this_thread::sleep_for(length + milliseconds(300));
    for (auto const& counter : counters)
        kill(counter.first, SIGINT);
    // Which of them look up or open a file by its name, and which read a socket or a file.
    static char const* const by_name[] = { "open", "openat", "openat2", "stat", "lstat",
        "newfstatat", "statx", "access", "faccessat", "faccessat2", "readlink", "readlinkat" };
    static char const* const reads[] = { "recvmsg", "recvfrom", "read" };
    for (size_t i = 0; i < clocks.size(); ++i) {
        waitpid(counters[i].first, nullptr, 0);
        std::ifstream summary(counters[i].second);
        long calls = 0, file_calls = 0, empty_reads = 0;
        bool counted = false;
        for (std::string line; std::getline(summary, line);) {
            std::istringstream words(line);
            std::vector<std::string> fields;
            for (std::string word; words >> word;)
                fields.push_back(word);
            // perf: NAME CALLS ERRORS TOTAL MIN AVG MAX STDDEV; strace: % SECONDS USECS/CALL
            // CALLS [ERRORS] NAME, and a last line for the total.
            std::string call;
            long count = 0, failed = 0;
            if (by_perf) {
                if (fields.size() < 8 || !std::isdigit(static_cast<unsigned char>(fields[1][0])))
                    continue;
                call = fields[0], count = std::atol(fields[1].c_str());
                failed = std::atol(fields[2].c_str());
            } else {
                if (fields.size() < 5 || !std::isdigit(static_cast<unsigned char>(fields[0][0])))
                    continue;
                call = fields.back(), count = std::atol(fields[3].c_str());
                failed = fields.size() == 6 ? std::atol(fields[4].c_str()) : 0;
                if (call == "total") {
                    counted = true;
                    continue;
                }
            }
            counted = true;
            calls += count;
            if (std::find(std::begin(by_name), std::end(by_name), call) != std::end(by_name))
                file_calls += count;
            // At rest nothing is read but what makes a descriptor ready: a read that fails
            // (EAGAIN) found nothing.
            if (std::find(std::begin(reads), std::end(reads), call) != std::end(reads))
                empty_reads += failed;
        }
        std::remove(counters[i].second.c_str());
        // The counters are done with: not among the processes to stop.
        std::remove(started, started + started_count, counters[i].first);
        --started_count;
        if (counted) {
            clocks[i].calls_per_second = calls / double(length.count());
            clocks[i].file_calls_per_second = file_calls / double(length.count());
            clocks[i].empty_reads_per_second = empty_reads / double(length.count());
        }
    }
}

// `text` padded with blanks to `width` characters (not bytes: "–" is three).
std::string padded(std::string text, std::size_t width)
{
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    if (characters < width)
        text.append(width - characters, ' ');
    return text + " ";
}

std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void print_table(std::vector<Clock>& clocks, int width, int height)
{
    std::printf("\n%dx%d\n%s\n", width, height,
        (padded("", 38) + padded("CPU %", 26) + padded("its X server %", 26) + padded("both %", 26)
            + padded("÷ minimal", 20) + padded("÷ xclock", 9) + padded("wake-ups/s", 20)
            + padded("new minute shown, ms", 22) + padded("first after resize", 19)
            + "server per new minute, ms")
            .c_str());
    auto both_of = [](Clock const& clock) {
        std::vector<double> both;
        for (size_t w = 0; w < clock.cpu.size(); ++w)
            both.push_back(clock.cpu[w] + clock.server_cpu[w]);
        return both;
    };
    Clock const* minimal = nullptr;
    double xclock = 0;
    for (auto const& clock : clocks) {
        if (clock.name.starts_with("xclock"))
            xclock = median(both_of(clock));
        if (clock.name == "minimal Xft clock")
            minimal = &clock;
    }
    for (auto& clock : clocks) {
        clock.resident = resident_kib(clock.pid);
        clock.threads = int(tasks_of(clock.pid).size());
        auto both = both_of(clock);
        // Window by window, against the minimal clock in the same window.
        std::vector<double> to_minimal;
        if (minimal) {
            auto mark = both_of(*minimal);
            for (size_t w = 0; w < both.size() && w < mark.size(); ++w)
                to_minimal.push_back(both[w] / std::max(mark[w], 1e-9));
        }
        std::vector<double> first_minute(clock.late_ms.begin(),
            clock.late_ms.begin() + std::min<std::size_t>(1, clock.late_ms.size()));
        std::printf("%s(%.1f MiB, %d thread%s)\n",
            (padded(clock.name, 38) + padded(spread(clock.cpu, "%.4f"), 26)
                + padded(spread(clock.server_cpu, "%.4f"), 26) + padded(spread(both, "%.4f"), 26)
                + padded(spread(to_minimal, "%.2f"), 20)
                + padded(number(median(both) / std::max(xclock, 1e-9)), 9)
                + padded(spread(clock.wakeups, "%.2f"), 20)
                + padded(spread(clock.late_ms, "%.1f"), 22)
                + padded(spread(first_minute, "%.1f"), 19)
                + padded(spread(clock.minute_server_ms, "%.1f"), 14))
                .c_str(),
            clock.resident / 1024.0, clock.threads, clock.threads == 1 ? "" : "s");
    }
}

}

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr,
            "usage: side_by_side CLOCK WORKING_DIRECTORY WISH PLAIN_CLOCK_TCL XFT_CLOCK "
            "[--quick] [--more-fonts FONTCONFIG_FILE]\n");
        return 2;
    }
    bool quick = false;
    std::string more_fonts;
    for (int i = 6; i < argc; ++i) {
        if (std::string(argv[i]) == "--quick")
            quick = true;
        else if (std::string(argv[i]) == "--more-fonts" && i + 1 < argc)
            more_fonts = argv[++i];
        else {
            std::fprintf(stderr, "side_by_side: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    // The new minute is watched on every clock's connection at once, each in a thread.
    XInitThreads();
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGPIPE })
        std::signal(signal, on_signal);
    XSetErrorHandler(on_x_error);
    XSetIOErrorHandler(on_x_io_error);

    int windows = quick ? 1 : 5;
    int window_seconds = quick ? 10 : 30;
    std::string clock = argv[1], xft_clock = argv[5];
    std::map<std::string, std::string> with_more_fonts { { "FONTCONFIG_FILE", more_fonts } };
    std::vector<Clock> clocks;
    clocks.emplace_back("this clock", std::vector { clock }, true);
    if (!more_fonts.empty())
        clocks.emplace_back("this clock, more fonts", std::vector { clock }, true, with_more_fonts);
    clocks.emplace_back("minimal Xft clock", std::vector { xft_clock }, false);
    clocks.emplace_back("Xft clock proving its size",
        std::vector<std::string> { xft_clock, "--prove-size" }, false);
    if (!more_fonts.empty()) {
        clocks.emplace_back("Xft clock proving its size, more fonts",
            std::vector<std::string> { xft_clock, "--prove-size" }, false, with_more_fonts);
    }
    clocks.emplace_back("xclock -digital -update 1",
        std::vector<std::string> {
            "xclock", "-digital", "-update", "1", "-geometry", "600x200+0+0" },
        false);
    if (more_fonts.empty())
        clocks.emplace_back("plain Tcl clock", std::vector<std::string> { argv[3], argv[4] }, true);

    for (auto& clock : clocks)
        clock.launch(argv[2]);
    std::printf("%d window(s) of %d s at rest per size, each followed by a new minute; "
                "median [min–max]\n",
        windows, window_seconds);
    for (auto [width, height] : { std::pair(600, 200), std::pair(3840, 2160) }) {
        for (auto& clock : clocks) {
            clock.resize(width, height);
            clock.cpu.clear(), clock.server_cpu.clear(), clock.wakeups.clear();
            clock.late_ms.clear(), clock.minute_server_ms.clear();
        }
        std::this_thread::sleep_for(seconds(3));
        for (auto& clock : clocks) {
            clock.watch_damage(clock.window);
            clock.drain();
        }
        for (int window = 0; window < windows; ++window) {
            // From second 20 of a minute (45 for a short window), well away from the next.
            std::this_thread::sleep_until(next_second_of_minute(quick ? 45 : 20));
            std::vector<double> cpu_before, server_before;
            std::vector<long> switches_before;
            for (auto& clock : clocks) {
                clock.check_running();
                cpu_before.push_back(cpu_seconds(clock.pid));
                server_before.push_back(cpu_seconds(clock.server));
                switches_before.push_back(context_switches(clock.pid));
            }
            auto started_at = steady_clock::now();
            std::this_thread::sleep_for(seconds(window_seconds));
            double wall = duration<double>(steady_clock::now() - started_at).count();
            for (size_t i = 0; i < clocks.size(); ++i) {
                auto& clock = clocks[i];
                clock.check_running();
                clock.cpu.push_back(100 * (cpu_seconds(clock.pid) - cpu_before[i]) / wall);
                clock.server_cpu.push_back(
                    100 * (cpu_seconds(clock.server) - server_before[i]) / wall);
                clock.wakeups.push_back(
                    double(context_switches(clock.pid) - switches_before[i]) / wall);
            }
            watch_new_minute(clocks, width, height);
        }
        print_table(clocks, width, height);
        std::fflush(stdout);
    }
    bool by_perf = perf_counts_system_calls();
    int call_seconds = quick ? 10 : 20;
    count_system_calls(clocks, seconds(call_seconds), by_perf);
    std::printf("\nSystem calls at rest (%s, %d s, 3840x2160)\n",
        by_perf ? "perf trace -s" : "strace -f -c, which slows what it counts", call_seconds);
    for (auto const& clock : clocks) {
        if (clock.calls_per_second)
            std::printf("%-38s %6.2f a second, %5.2f of them looking up or opening a file, %5.2f "
                        "reads that found nothing\n",
                clock.name.c_str(), *clock.calls_per_second, *clock.file_calls_per_second,
                *clock.empty_reads_per_second);
        else
            std::printf("%-38s (not counted)\n", clock.name.c_str());
    }
    for (auto& clock : clocks)
        clock.check_running();
    for (auto& clock : clocks)
        XCloseDisplay(clock.display);
    stop_everything();
}
