#include "clock_window/defended_toolkit.h"

#include "clock_window/built_in_widget_options.h"
#include "clock_window/pixels_per_point.h"
#include "clock_window/release.h"
#include "toolkit/made_up_sizes.h"
#include "toolkit/x_resource_files.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace clock_window {

// Tk and Xlib would wait for good on a FIFO or a device among the files of X resources they
// read as Tk starts, before the window shows.
static void refuse_resource_files_that_never_end()
{
    for (auto const& file : tk::x_resource_files()) {
        struct stat status;
        if (stat(file.c_str(), &status) == 0
            && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)))
            throw tk::Error(
                "the X resources in " + file + " cannot be read: it is no regular file");
    }
}

// The machine's node name, as gethostname() gives it and as other toolkits name their windows'
// machine: what a window manager compares with its own before it trusts _NET_WM_PID. (Tcl's
// `info hostname` gives the resolver's canonical name, which by /etc/hosts may be the name with
// its domain or even localhost.)
static std::string node_name()
{
    char name[256] {};
    if (gethostname(name, sizeof name - 1) != 0)
        throw std::system_error(errno, std::generic_category(), "gethostname");
    return name;
}

// What is done before the toolkit opens the display; gives the name it opens it under.
static char const* prepare_to_open_display()
{
    // The clock takes no text, so Tk's input method goes unused (below): Xlib need not read the
    // locale's table of compose sequences when Tk opens it with the display, which is half of
    // what the start costs.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    refuse_resource_files_that_never_end();
    return program_name;
}

// The class is what desktops match the window to its desktop entry by (StartupWMClass).
DefendedToolkit::DefendedToolkit(bool answer_send)
    : interp(prepare_to_open_display(), "Taktische-Zeit")
{
    // One density for Tk's points and the font library's, before either makes a font, so that
    // the window grows with its text.
    font_pixels_per_point(interp);
    // Before the window is shown: without its command, Tk takes the program's name off the
    // display's list of interpreters and answers no send. (Tk may have no send at all.)
    if (!answer_send && !interp.eval({ "info", "commands", "send" }).text().empty())
        interp.eval({ "rename", "send", "" });
    // Keys go to the clock without an input method, which any client of the display could
    // crash with one made-up key event.
    interp.eval({ "tk", "useinputmethods", 0 });
    // Nor can a client make the window lay itself out for a size it does not have.
    tk::refuse_made_up_sizes(interp);
    use_built_in_widget_options(interp, { "frame", "label", "button", "canvas" });
    m_window_system_errors.emplace(interp);
    m_event_errors.emplace(interp);
    // Before the window is first shown, when Tk hands its properties to the window manager:
    // the machine the clock runs on (WM_CLIENT_MACHINE), with which Tk on X11 also gives its
    // process id (_NET_WM_PID).
    interp.eval({ "wm", "client", ".", node_name() });
}

}
