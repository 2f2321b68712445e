#pragma once

namespace clock_window {

// Whether this build of the program answers Tk's `send`, through which any client of the
// display could run scripts inside it: only a build configured with TAKTISCHE_ZEIT_ALLOW_SEND
// does, for looking into a running clock while developing it.
#ifdef TAKTISCHE_ZEIT_ALLOW_SEND
inline constexpr bool answers_send = true;
#else
inline constexpr bool answers_send = false;
#endif

// The whole run of the program: opens the main window, runs the clock until the window is
// closed and returns the exit status. When anything fails on the way, the toolkit because there
// is no display, say, or an allocation, it says why in one line on standard error and returns 1.
int run_taktische_zeit(bool answer_send);

}
