#pragma once

#include "toolkit/report.h"

namespace tk {

class Interp;

// From now on, when the connection to the window system is lost, the interpreter's report says
// so in one line ("taktische-zeit: the connection to the X server :0 was lost") and the process
// ends with status 1, where the window system's library wrote a line of its own. Called on Tk's
// thread once the main window exists; the last call's report is the one used, for the rest of
// the process (Xlib's I/O error handler is the process's). Nothing to do where there is no
// connection (macOS).
void report_lost_connection(Interp& interp);

// How long the window system may take to answer a new connection.
inline constexpr unsigned connection_bound_seconds = 5;

// While it lives, a connection to the window system that takes longer than
// connection_bound_seconds to answer (a server that accepts and then says nothing, or answers
// with what is no X, or is stopped) ends the process with status 1 and one line naming the
// display ("taktische-zeit: the X server :0 did not answer within 5 seconds"): Xlib waits for
// the server's answer without bound. One at a time; nothing where Tk draws without a server.
class ConnectionDeadline {
public:
    explicit ConnectionDeadline(Report report);
    ~ConnectionDeadline();
    ConnectionDeadline(ConnectionDeadline const&) = delete;
    ConnectionDeadline& operator=(ConnectionDeadline const&) = delete;
};

}
