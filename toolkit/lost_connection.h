#pragma once

namespace tk {

class Interp;

// From now on, when the connection to the window system is lost, the interpreter's report says
// so in one line ("taktische-zeit: the connection to the X server :0 was lost") and the process
// ends with status 1, where the window system's library wrote a line of its own. Called on Tk's
// thread once the main window exists; the last call's report is the one used, for the rest of
// the process (Xlib's I/O error handler is the process's). Nothing to do where there is no
// connection (macOS).
void report_lost_connection(Interp& interp);

}
