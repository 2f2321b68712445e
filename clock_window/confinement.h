#pragma once

namespace clock_window {

// Takes from the process, and from every thread it has, what the running clock never does:
// starting a program, making a process, creating, writing, removing, renaming or linking a
// file, changing a file's mode or owner, making a socket or a connection, tracing another
// process and changing the process's personality. Each such call then fails with EPERM.
// Reading files, the connection to the X server, timers and drawing stay as they were. For
// good: nothing gives it back, and programs started later could not either.
//
// Where the system has no means for it (macOS; a Linux kernel built without seccomp), does
// nothing. Throws std::runtime_error when the system has the means and refuses them.
void confine_the_running_clock();

}
