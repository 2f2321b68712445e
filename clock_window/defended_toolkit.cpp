#include "clock_window/defended_toolkit.h"

#include "clock_window/built_in_widget_options.h"
#include "clock_window/pixels_per_point.h"
#include "clock_window/release.h"
#include "toolkit/lost_connection.h"
#include "toolkit/made_up_sizes.h"
#include "toolkit/x_resource_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace clock_window {

// Whether a file, when there is one of that name, is a FIFO or a device: reading it would wait
// for good, or never end (/dev/zero).
static bool never_ends(std::string const& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0
        && (S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode));
}

// A file of X resources above this size is none a person wrote: Tk and Xlib would hold it in
// memory twice over, and more, before the window shows.
static constexpr std::uintmax_t largest_resource_file = 4 << 20;

// Whether a file named in the environment, when there is one, is a FIFO or a device: libXau
// reads XAUTHORITY as Tk opens the display, and fontconfig FONTCONFIG_FILE for the first font.
static void refuse_environment_files_that_never_end()
{
    for (char const* variable : { "XAUTHORITY", "FONTCONFIG_FILE" }) {
        char const* path = std::getenv(variable);
        if (path && never_ends(path))
            throw tk::Error(std::string("the file ") + path + " that " + variable
                + " names cannot be read: it is no regular file");
    }
}

// Called inside Tk_Init, once Tk has opened the display and before it reads the user's X
// resources: Tk and Xlib read the files of X resources, and Tk the files that their values
// name as bitmaps and cursors ("@path"), before the window shows; none may be a FIFO or a
// device, nor a file of X resources beyond a size.
static void refuse_resource_files_that_never_end(tk::Interp& interp)
{
    for (auto const& file : tk::x_resource_files(interp)) {
        if (never_ends(file))
            throw tk::Error(
                "the X resources in " + file + " cannot be read: it is no regular file");
        std::error_code unknown;
        auto size = std::filesystem::file_size(file, unknown);
        if (!unknown && size > largest_resource_file)
            throw tk::Error("the X resources in " + file + " cannot be read: they are "
                + std::to_string(size >> 20) + " MiB, more than the "
                + std::to_string(largest_resource_file >> 20) + " MiB read");
    }
    for (auto const& [resource, path] : tk::files_in_x_resources(interp)) {
        if (never_ends(path))
            throw tk::Error("the X resource " + resource + " names " + path
                + ", which cannot be read: it is no regular file");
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
    refuse_environment_files_that_never_end();
    return program_name;
}

// What other clients of the display could do to the window through the toolkit, undone before
// the window is shown.
static void keep_other_clients_out(tk::Interp& interp, bool answer_send)
{
    // Without its command, Tk takes the program's name off the display's list of interpreters
    // and answers no send. (Tk may have no send at all.)
    if (!answer_send && !interp.eval({ "info", "commands", "send" }).text().empty())
        interp.eval({ "rename", "send", "" });
    // Keys go to the clock without an input method, which any client of the display could
    // crash with one made-up key event.
    interp.eval({ "tk", "useinputmethods", 0 });
    // Nor can a client make the window lay itself out for a size it does not have.
    tk::refuse_made_up_sizes(interp);
}

// Before the window is first shown, when Tk hands its properties to the window manager: the
// machine the clock runs on (WM_CLIENT_MACHINE), with which Tk on X11 also gives its process
// id (_NET_WM_PID).
static void name_the_machine(tk::Interp& interp)
{
    interp.eval({ "wm", "client", ".", node_name() });
}

// The class is what desktops match the window to its desktop entry by (StartupWMClass).
DefendedToolkit::DefendedToolkit(bool answer_send)
    : interp(prepare_to_open_display(), "Taktische-Zeit", refuse_resource_files_that_never_end,
        std::vector<char const*> { "button" })
{
    // One density for Tk's points and the font library's, before either makes a font, so that
    // the window grows with its text.
    font_pixels_per_point(interp);
    keep_other_clients_out(interp, answer_send);
    tk::report_lost_connection(interp);
    use_built_in_widget_options(interp, { "frame", "label", "button", "canvas" });
    m_window_system_errors.emplace(interp);
    m_event_errors.emplace(interp);
    name_the_machine(interp);
}

}
