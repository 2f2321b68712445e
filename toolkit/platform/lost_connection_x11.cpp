// Tk on X11: Xlib ends the process when it loses the connection, after its own handler writes
// "X connection to :0 broken (explicit kill or server shutdown)." with no program's name; and it
// waits for a new connection's answer for as long as the server takes.
#include "toolkit/lost_connection.h"

#include "toolkit/interp.h"
#include "toolkit/last_words.h"

#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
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

// The line the deadline says, made before it is armed.
static LastWords deadline_words;
static struct sigaction before_deadline;

ConnectionDeadline::ConnectionDeadline(Report report)
{
    // Tk opens the display that DISPLAY names (the clock gives it no -display).
    char const* display = std::getenv("DISPLAY");
    char cause[256];
    std::snprintf(cause, sizeof cause, "the X server %s did not answer within %u seconds",
        display ? display : "", connection_bound_seconds);
    deadline_words.prepare(report.program_name(), cause);
    struct sigaction action { };
    // The process is inside Xlib's wait, holding whatever it holds.
    action.sa_handler = [](int) { deadline_words.say_and_end(); };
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
