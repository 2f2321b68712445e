#pragma once

namespace clock_window {

// The whole run of the program: opens the main window, runs the clock until the window is
// closed and returns the exit status. When the toolkit fails, for one because there is no
// display, it says why in one line on standard error and returns 1.
int run_taktische_zeit();

}
