#pragma once

#include <filesystem>
#include <vector>

namespace clock_window {

// Leaves the process, and every thread it has, only what the running clock does: reading files,
// talking over the connections it has (the X server's), its timers and waits, memory that is
// never code, threads, signals to itself, and the terminal's settings read. Every other system
// call, and each of those with arguments the clock never gives (a file opened for writing, a
// clone without CLONE_THREAD, PROT_EXEC, a signal to another process, an ioctl other than
// TCGETS and FIONREAD, an address to send to), fails with ENOSYS, as on a kernel without it.
// Where the kernel has Landlock, files may then be read only beneath `readable_folders`, the
// font library's folders and the X library's data, and written nowhere. For good: nothing gives
// it back, and programs started later could not either.
//
// Where the system has no means for it (macOS; a Linux kernel built without seccomp), does
// nothing; without Landlock, or where it cannot be set up, the system call filter alone. Throws
// std::runtime_error when the kernel or libseccomp refuse the filter; nothing is changed then but
// Landlock, where it holds, and PR_SET_NO_NEW_PRIVS.
void confine_the_running_clock(std::vector<std::filesystem::path> const& readable_folders = {});

}
