#pragma once

#include <tcl.h>

namespace tk {

// Where Tk runs on X11, makes Tcl wait for its events (the X connection, the program's timers,
// any other file it watches, Tcl's own timers) in one ppoll on the thread that runs the event
// loop, where Tcl 8.6's own notifier waits in a thread of its own and hands every event over to
// the event loop's thread, waking both threads several times for each one. (Tcl 9.0's waits on
// the event loop's thread, with epoll.) Elsewhere Tcl keeps its own, which the window system
// there needs.
//
// Call it on the thread that makes the first interpreter, before Tcl makes its first notifier
// (Tcl_FindExecutable, Tcl_CreateInterp): a thread whose notifier Tcl made before has none of
// this one, which the debug build says at the first wait. Calling it again changes nothing.
void use_one_thread_notifier();

// Runs the event loop of the thread until no main window is left, as Tk_MainLoop does: not at
// all when none is left as it is called. Where Tk runs on X11 it takes window events only
// when the X connection or Xlib holds something for Tk, or requests wait to be sent: each time
// the loop looks for window events Tk flushes the connection, and Xlib's XFlush reads it too,
// which finds nothing while a program waits for its timers. In between, the loop waits for the
// connection to become readable, which hands what came to Tk. Elsewhere it is Tk_MainLoop.
void run_main_loop(Tcl_Interp* interp);

}
