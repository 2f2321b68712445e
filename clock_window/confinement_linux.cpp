// Linux: the running clock's confinement (clock_window/confinement.h) in its steps. Landlock
// first, whose calls the filter then refuses, and the filter last.
#include "clock_window/confinement_linux.h"
#include "clock_window/confinement.h"

#include "toolkit/system_reason.h"

#include <cerrno>
#include <sys/prctl.h>

#ifdef TAKTISCHE_ZEIT_SANITIZED
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>
#endif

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

#ifdef TAKTISCHE_ZEIT_SANITIZED
    // The sanitizer build only: what its runtime would otherwise do later, when Landlock and the
    // filter refuse it. It names a report's functions through a symbolizer, which clang's
    // starts as a program of its own (llvm-symbolizer) on first use: started now, it stays and
    // answers through its pipes. And LeakSanitizer reads its suppressions file on its first
    // check: one check now (a leak it finds it reports now and at exit alike).
    void prepare_the_sanitizers()
    {
        char name[64];
        __sanitizer_symbolize_pc(
            reinterpret_cast<void*>(&prepare_the_sanitizers), "%f", name, sizeof name);
        __lsan_do_recoverable_leak_check();
    }
#endif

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
#ifdef TAKTISCHE_ZEIT_SANITIZED
    prepare_the_sanitizers();
#endif
    if (!give_up_new_privileges())
        return;
    // Where it cannot, the filter alone (clock_window/confinement_landlock.cpp).
    let_read_only_beneath(readable_folders);
    if (kernel_has_seccomp())
        allow_only_the_clocks_calls();
}

}
