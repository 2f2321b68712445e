#pragma once

namespace tk {

// Where Tk runs on X11, makes Tcl wait for its events (the X connection, the program's timers,
// any other file it watches, Tcl's own timers) in one poll on the thread that runs the event
// loop. Tcl's own notifier waits in a thread of its own and hands every event over to the
// event loop's thread, which wakes both threads several times for each one. Elsewhere Tcl keeps
// its own, which the window system there needs. Must come before the first interpreter.
void use_one_thread_notifier();

}
