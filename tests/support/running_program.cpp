/*
 * Starts the clock as a child process with its output going to temporary files, and watches and
 * drives it over a separate X connection. The window is recognised by its title and by the size
 * worked out from the screen's density, so that size has to be right before a test waits for the
 * window. The waits poll with a deadline and most also ask has_exited, which reaps the child and
 * records its exit status. Clicks, resizing and closing go through the X server, and the results
 * are read back as window properties and pixels.
 */
#include "support/running_program.h"

#include "clock_window/look.h"
#include "clock_window/pixels_per_point.h"
#include "clock_window/release.h"
#include "support/file_contents.h"
#include "support/window_pixels.h"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono;

namespace {

// The longest that a polling loop goes on; each ends as soon as what it waits for has come.
constexpr auto patience = seconds(10);

std::string const clock_title = std::string("Taktische Zeit by ") + clock_window::maker_address;

// The clock's window once it has its own title and size, that is once the clock has built it.
std::optional<Window> find_window(
    Display* display, Window parent, std::string const& title, std::pair<int, int> size)
{
    Window root_return, parent_return;
    Window* children = nullptr;
    unsigned count = 0;
    // Gives only the direct children of `parent`, so a window nested deeper is not found.
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count))
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        // The order matters: the attributes are read only once the call has filled them in. A
        // window that goes away after the list was made fails one of these calls and is passed
        // over.
        if (XFetchName(display, children[i], &name) && name && title == name
            && XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable && attributes.width == size.first
            && attributes.height == size.second)
            found = children[i];
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

}

RunningProgram::RunningProgram(std::filesystem::path const& program,
    std::filesystem::path const& working_directory, std::vector<std::string> const& arguments)
    : m_display(XOpenDisplay(nullptr))
{
    if (!m_display)
        throw std::runtime_error("no X display for the test");
    // The program's windows may go at any moment, as when it ends: the test's requests for
    // them then fail, which is no error of the test's.
    XSetErrorHandler([](Display*, XErrorEvent* error) {
        // The handler holds for the whole process, not only for this connection. Xlib's default
        // one would end the test at the first error; this one lets pass the three that a vanished
        // window can cause and aborts on others.
        if (error->error_code != BadWindow && error->error_code != BadDrawable
            && error->error_code != BadMatch) {
            char text[256] {};
            XGetErrorText(error->display, error->error_code, text, sizeof text);
            std::fprintf(stderr, "X error in the test: %s\n", text);
            std::abort();
        }
        return 0;
    });
    // The screen's density, as Tk reads it off the screen's width.
    int screen = DefaultScreen(m_display);
    // Millimetres become points at 25.4 mm to 72 points. A screen 1920 pixels and 508 mm wide
    // gives 25.4 / 72 * 1920 / 508, about 1.33 pixels per point.
    expect_density(25.4 / 72 * DisplayWidth(m_display, screen) / DisplayWidthMM(m_display, screen));
    auto temporary_file = [](std::filesystem::path& path) {
        std::string name
            = (std::filesystem::temp_directory_path() / "taktische-zeit-test-XXXXXX").string();
        // mkstemp writes the name it chose over the X's in place, so the path is taken from `name`
        // only after the call.
        int fd = mkstemp(name.data());
        if (fd < 0)
            throw std::runtime_error("no file for the program's output");
        path = name;
        return fd;
    };
    int output = temporary_file(m_output);
    int errors = temporary_file(m_errors);
    // Everything the child needs is made before the fork: it only opens, changes directory and
    // starts the program.
    std::vector<char*> argv { const_cast<char*>(program.c_str()) };
    for (auto const& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv finds the end of the arguments by this null pointer. The strings themselves still
    // belong to `program` and `arguments`; the child has its own copy of them after the fork.
    argv.push_back(nullptr);
    // A failed fork leaves -1 here, which has_exited takes as a program that has ended, so the
    // waits that ask it return at once.
    m_pid = fork();
    if (m_pid == 0) {
        // The directory is changed before execv, so a relative `program` is looked up from
        // `working_directory`. The child leaves by _exit, which neither flushes the stdio buffers
        // copied from the test nor runs its static destructors; a start that fails shows as exit
        // status 127.
        if (chdir(working_directory.c_str()) != 0)
            _exit(127);
        dup2(output, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ::close(output);
    ::close(errors);
}

void RunningProgram::expect_density(double pixels_per_point)
{
    // 600×200 grown by the density, when above 1, on a screen that holds it.
    namespace look = clock_window::look;
    int screen = DefaultScreen(m_display);
    // At 1.33 pixels per point, if the bound allows it, the window is expected at 800×267; at 0.9
    // it stays at 600×200.
    double scale = std::max(1.0,
        clock_window::bounded_pixels_per_point(pixels_per_point,
            { DisplayWidth(m_display, screen), DisplayHeight(m_display, screen) }));
    m_opening_size = { static_cast<int>(std::lround(look::window_width * scale)),
        static_cast<int>(std::lround(look::window_height * scale)) };
}

RunningProgram::~RunningProgram()
{
    // has_exited comes first because it reaps a program that has already ended and sets m_pid to
    // -1: a reaped process's id may be given to another process, which must not get the signal.
    if (m_pid > 0 && !has_exited()) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    // Let the server take the window away before the next program's window is looked for.
    auto deadline = steady_clock::now() + patience;
    while (find_window(m_display, DefaultRootWindow(m_display), clock_title, m_opening_size)
        && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(20));
    XCloseDisplay(m_display);
    std::filesystem::remove(m_output);
    std::filesystem::remove(m_errors);
}

std::string RunningProgram::output() const
{
    return file_contents(m_output);
}

std::string RunningProgram::errors() const
{
    return file_contents(m_errors);
}

Display* RunningProgram::display() const
{
    return m_display;
}

// The figure of `field` ("VmRSS:") in the process's status, in KiB.
static long status_kib(pid_t pid, std::string const& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // Matches only at the start of the line. stol skips the blanks after the field and stops
        // at the unit, so "VmRSS:    5120 kB" gives 5120.
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    }
    // No such line, or no status file to read because the process is gone.
    return -1;
}

long RunningProgram::resident_kib() const
{
    return status_kib(m_pid, "VmRSS:");
}

long RunningProgram::allocated_resident_kib() const
{
    return status_kib(m_pid, "RssAnon:");
}

bool RunningProgram::has_exited()
{
    if (m_pid <= 0)
        return true;
    int status = 0;
    // With WNOHANG this returns 0 while the program runs. The status can be collected only once,
    // so it is kept in m_exit_status, and m_pid becomes -1 so that later calls answer without
    // asking the system again.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        // A program ended by SIGTERM, signal 15, gives 143.
        m_exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return m_pid <= 0;
}

std::optional<int> RunningProgram::close(Window window)
{
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(m_display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    // By the window manager protocol the first item names the request and the second is its time.
    // The program is asked to close and can still shut down in its own way, unlike with a signal.
    message.xclient.data.l[0]
        = static_cast<long>(XInternAtom(m_display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server sends the event to the client that created the window.
    XSendEvent(m_display, window, False, NoEventMask, &message);
    XSync(m_display, False);
    auto deadline = steady_clock::now() + patience;
    while (!has_exited() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    // Still empty when the deadline passed with the program running.
    return m_exit_status;
}

std::optional<Window> RunningProgram::wait_for_window()
{
    auto deadline = steady_clock::now() + patience;
    // Stops early when the program has ended, as no window can come any more.
    while (steady_clock::now() < deadline && !has_exited()) {
        if (auto window
            = find_window(m_display, DefaultRootWindow(m_display), clock_title, m_opening_size)) {
            return window;
        }
        std::this_thread::sleep_for(milliseconds(2));
    }
    return std::nullopt;
}

bool RunningProgram::has_icon(Window window)
{
    Atom icon = XInternAtom(m_display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Asks for two items only, the icon's width and height. Bytes remaining after them show that
    // pixels follow, without fetching them.
    int status = XGetWindowProperty(m_display, window, icon, 0, 2, False, XA_CARDINAL, &type,
        &format, &items, &remaining, &data);
    if (data)
        XFree(data);
    return status == Success && type == XA_CARDINAL && items == 2 && remaining > 0;
}

std::optional<std::string> RunningProgram::text_property(Window window, char const* name)
{
    XTextProperty property {};
    if (!XGetTextProperty(m_display, window, &property, XInternAtom(m_display, name, False)))
        return std::nullopt;
    std::optional<std::string> text;
    // Text of another type, such as UTF8_STRING, gives nothing. The length comes from the
    // property, so null characters inside it are kept, as between the two names in WM_CLASS.
    if (property.encoding == XA_STRING && property.format == 8)
        text = std::string(reinterpret_cast<char const*>(property.value), property.nitems);
    XFree(property.value);
    return text;
}

std::optional<unsigned long> RunningProgram::number_property(Window window, char const* name)
{
    Atom type;
    int format;
    unsigned long items = 0, remaining = 0;
    unsigned char* data = nullptr;
    // Reads one item at most: of a property that holds several numbers, the first is given.
    int status = XGetWindowProperty(m_display, window, XInternAtom(m_display, name, False), 0, 1,
        False, XA_CARDINAL, &type, &format, &items, &remaining, &data);
    std::optional<unsigned long> number;
    // Xlib hands 32-bit items over as longs.
    if (status == Success && type == XA_CARDINAL && format == 32 && items == 1)
        number = *reinterpret_cast<unsigned long*>(data);
    if (data)
        XFree(data);
    return number;
}

// The colour of one pixel of the window as the screen shows it.
static unsigned long pixel_at(Display* display, Window window, int x, int y)
{
    auto pixels = window_pixels(display, window, x, y, 1, 1);
    // Pixels that could not be read count as black, which wait_for_drawn takes for not drawn yet.
    return pixels.empty() ? 0 : pixels.front();
}

void RunningProgram::move_and_resize(Window window, int width, int height)
{
    XMoveResizeWindow(m_display, window, 0, 0, width, height);
    // Returns once the server has handled the request; the program may still have to lay out and
    // redraw its widgets.
    XSync(m_display, False);
}

bool RunningProgram::wait_for_drawn(Window window, int x, int y)
{
    auto deadline = steady_clock::now() + patience;
    // Black means nothing drawn, so the point must be one that ends up in another colour; at a
    // black point this waits out the deadline and gives false.
    while (pixel_at(m_display, window, x, y) == 0) {
        if (steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

void RunningProgram::click_zone_b(Window window)
{
    // The middle button, B, lies at the centre of the button frame.
    click(window, m_opening_size.first / 2, m_opening_size.second * 7 / 10);
}

void RunningProgram::click(Window window, int x, int y)
{
    wait_for_drawn(window, x, y);
    int root_x = 0, root_y = 0;
    Window child;
    // XTest moves the real pointer, which is placed in the root window's coordinates, so the point
    // is translated from the window's own.
    XTranslateCoordinates(
        m_display, window, DefaultRootWindow(m_display), x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    // The last argument is a delay in milliseconds, not a time: the button is released 50 ms after
    // the press. CurrentTime is 0 and so means no delay in the two calls before.
    XTestFakeButtonEvent(m_display, 1, False, 50);
    XSync(m_display, False);
}

bool RunningProgram::wait_for_clock_face(Window window)
{
    auto deadline = steady_clock::now() + patience;
    while (steady_clock::now() < deadline && !has_exited()) {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, window, &attributes);
        auto pixels = window_pixels(m_display, window, 0, 0, attributes.width, attributes.height);
        // Looks for pure lime and pure yellow, each in at least one pixel; blended pixels at the
        // edges of the glyphs do not match. Both must be there in the same look.
        if (std::find(pixels.begin(), pixels.end(), 0x00ff00) != pixels.end()
            && std::find(pixels.begin(), pixels.end(), 0xffff00) != pixels.end())
            return true;
        std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
}
