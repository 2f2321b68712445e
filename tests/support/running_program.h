#pragma once

// The clock as a program of its own, started in a given working directory and looked at from
// outside through the X server, as a person at the screen would.

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

struct _XDisplay;

class RunningProgram {
public:
    // An X window id (Xlib's Window, kept out of this header: its macros clash with others).
    using Window = unsigned long;

    // Starts `program` in `working_directory`, with its standard output and standard error
    // going to files of their own.
    RunningProgram(std::filesystem::path const& program,
        std::filesystem::path const& working_directory,
        std::vector<std::string> const& arguments = {});
    ~RunningProgram();
    RunningProgram(RunningProgram const&) = delete;
    RunningProgram& operator=(RunningProgram const&) = delete;

    // All the program has written to standard output so far, and to standard error.
    std::string output() const;
    std::string errors() const;
    // The test's own connection to the X server.
    _XDisplay* display() const;
    // The program's resident memory now, in KiB: all of it, or only what it allocated (not the
    // pages of the files it maps, such as fonts, which the system takes back when it needs).
    long resident_kib() const;
    long allocated_resident_kib() const;
    pid_t pid() const { return m_pid; }
    bool has_exited();
    // The exit status, once the program has ended (128 plus the signal's number for a signal).
    std::optional<int> exit_status() const { return m_exit_status; }
    // Closes the window as a window manager does on the user's behalf (WM_DELETE_WINDOW) and
    // waits for the program to end; gives its exit status, or nothing when it did not end.
    std::optional<int> close(Window window);

    // The program's main window once it is on the screen.
    std::optional<Window> wait_for_window();
    bool has_icon(Window window);
    // What the window manager reads in a property of the window: the text of a STRING, or the
    // number of a CARDINAL; nothing when the window has no such property.
    std::optional<std::string> text_property(Window window, char const* name);
    std::optional<unsigned long> number_property(Window window, char const* name);
    // Moves the window to the top left corner of the screen and resizes it, as a window manager
    // does on the user's behalf.
    void move_and_resize(Window window, int width, int height);
    // Waits until something is drawn at a point of the window: it may be up before its widgets.
    bool wait_for_drawn(Window window, int x, int y);
    // Clicks at a point of the window, in the window's own coordinates, once it is drawn.
    void click(Window window, int x, int y);
    // Clicks the zone button B of the selection screen in a window of the opening size.
    void click_zone_b(Window window);
    // The size the clock's window opens at on this display, at the screen's density unless
    // the test expects another (as the font library's, given in pixels per point, that the
    // user's X resources set), bounded as the clock bounds it.
    std::pair<int, int> opening_size() const { return m_opening_size; }
    void expect_density(double pixels_per_point);
    // Waits until the window shows lime and yellow, as the running clock face does.
    bool wait_for_clock_face(Window window);

private:
    _XDisplay* m_display;
    pid_t m_pid { -1 };
    std::optional<int> m_exit_status;
    std::filesystem::path m_output;
    std::filesystem::path m_errors;
    std::pair<int, int> m_opening_size;
};
