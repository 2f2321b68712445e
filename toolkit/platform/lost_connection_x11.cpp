// Tk on X11: Xlib ends the process when it loses the connection, after its own handler writes
// "X connection to :0 broken (explicit kill or server shutdown)." with no program's name; and it
// waits for a new connection's answer for as long as the server takes.
#include "toolkit/lost_connection.h"

#include "toolkit/interp.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tk.h>
#include <unistd.h>

namespace tk {

static Report lost_connection_report { "" };

void report_lost_connection(Interp& interp)
{
    lost_connection_report = interp.report();
    XSetIOErrorHandler([](Display* display) -> int {
        // Nothing allocated: the connection may be lost for want of memory.
        char message[512];
        std::snprintf(message, sizeof message, "the connection to the X server %s was lost",
            DisplayString(display));
        lost_connection_report(message);
        // Xlib ends the process once this returns, and so it ends here: Tcl's handlers at exit
        // would talk to the server.
        std::_Exit(1);
    });
}

// The line the deadline writes, made before it is armed: a signal handler can only write it.
static char deadline_line[512];
static std::size_t deadline_line_length = 0;
static struct sigaction before_deadline;

ConnectionDeadline::ConnectionDeadline(Report report)
{
    // Tk opens the display that DISPLAY names (the clock gives it no -display).
    char const* display = std::getenv("DISPLAY");
    int length = std::snprintf(deadline_line, sizeof deadline_line,
        "%s: the X server %s did not answer within %u seconds\n", report.program_name(),
        display ? display : "", connection_bound_seconds);
    deadline_line_length
        = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof deadline_line - 1);
    struct sigaction action { };
    action.sa_handler = [](int) {
        // Async-signal-safe only: the process is inside Xlib's wait, holding whatever it holds.
        ssize_t written = write(STDERR_FILENO, deadline_line, deadline_line_length);
        (void)written;
        _exit(1);
    };
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &before_deadline);
    alarm(connection_bound_seconds);
}

ConnectionDeadline::~ConnectionDeadline()
{
    alarm(0);
    sigaction(SIGALRM, &before_deadline, nullptr);
}

}
