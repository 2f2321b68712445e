#pragma once

namespace tk {

class Interp;

// From now on, when the connection to the window system is lost, the interpreter's report says
// so in one line ("taktische-zeit: the connection to the X server :0 was lost") and the process
// ends with status 1, where the window system's library wrote a line of its own.
void report_lost_connection(Interp& interp);

}
