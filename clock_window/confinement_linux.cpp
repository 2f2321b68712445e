// Linux: the running clock's confinement (clock_window/confinement.h) in its steps. Landlock
// first, whose calls the filter then refuses, and the filter last.
#include "clock_window/confinement_linux.h"
#include "clock_window/confinement.h"

#include "toolkit/system_reason.h"

#include <cerrno>
#include <sys/prctl.h>

namespace clock_window {

namespace {

    // What lets a process without privileges confine itself, for good: from here on no program
    // it starts gains privileges (set-user-ID) either. False on a kernel older than 3.5.
    bool give_up_new_privileges()
    {
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
            return true;
        if (errno == EINVAL)
            return false;
        throw confinement_failure("prctl(PR_SET_NO_NEW_PRIVS)", errno);
    }

    bool kernel_has_seccomp()
    {
        return prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0 || errno != EINVAL;
    }

}

std::runtime_error confinement_failure(std::string const& what, int error)
{
    return std::runtime_error(what + ": " + tk::system_reason(error));
}

void confine_the_running_clock(std::vector<std::filesystem::path> const& readable_folders)
{
    if (!give_up_new_privileges())
        return;
    let_read_only_beneath(readable_folders);
    if (kernel_has_seccomp())
        allow_only_the_clocks_calls();
}

}
