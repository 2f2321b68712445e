#pragma once

namespace tk {

class Interp;

// From now on, a configure notification that another client made up (sent with XSendEvent)
// reaches Tk and the program's bindings with the size the window has, not the one it names:
// sizes come from the window system alone. (Window managers send such notifications with the
// true size for a window they moved; Tk takes the position from them as ever.) Called on Tk's
// thread once the main window exists; a second call changes nothing. Side effect on X11: a
// handler of all of Tk's events for the rest of the process, which holds no interpreter.
void refuse_made_up_sizes(Interp& interp);

}
