#pragma once

// Tcl, Tk and Xlib call into the program through C: a command, an event or timer handler, the
// window system's error handler. No exception may unwind through their frames, whatever its
// kind, also a std::bad_alloc or one that is no std::exception at all.

#include <exception>

namespace tk {

// The message of the exception being handled, for use inside a catch block only (the text lives
// as long as the exception): its what() for a std::exception, words of its own for a failed
// allocation or for something that is no std::exception. Allocates nothing.
char const* message_of_current_exception() noexcept;

// Runs `body`, a call from C into the program. Whatever it throws stops here: `report` gets the
// exception's message, once, and says it the way the caller in C expects. Tells whether `body`
// finished. `report` must not throw: what it throws ends the program.
template<class Body, class Report> bool guard_entry_from_c(Body&& body, Report&& report) noexcept
{
    try {
        body();
        return true;
    } catch (...) {
        report(message_of_current_exception());
        return false;
    }
}

}
