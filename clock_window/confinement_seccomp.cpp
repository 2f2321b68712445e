// Linux: a seccomp filter, made with libseccomp, that lets every system call through except those
// named here. A list of what to refuse, not of what to allow: the calls that glibc, Tcl, Tk, Xlib
// and fontconfig make for their own work differ from one release to the next, and a call the
// list does not know of goes on working.
//
// Refused calls fail with an error number rather than killing the process: a library that tries
// one (fontconfig writing its cache, say) sees an error it already handles, and the clock goes on.
#include "clock_window/confinement.h"

#include "toolkit/system_reason.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <sched.h>
#include <seccomp.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>

#ifdef TAKTISCHE_ZEIT_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace clock_window {

namespace {

    std::runtime_error failure(std::string const& what, int error)
    {
        return std::runtime_error(what + ": " + tk::system_reason(error));
    }

    class Filter {
    public:
        // Lets every call through.
        Filter()
            : m_context(seccomp_init(SCMP_ACT_ALLOW))
        {
            if (!m_context)
                throw failure("seccomp_init", ENOMEM);
        }
        ~Filter() { seccomp_release(m_context); }
        Filter(Filter const&) = delete;
        Filter& operator=(Filter const&) = delete;

        void set(scmp_filter_attr attribute, std::uint32_t value)
        {
            if (int status = seccomp_attr_set(m_context, attribute, value); status < 0)
                throw failure("seccomp_attr_set", -status);
        }

        // Makes every call named fail with `error`.
        void refuse(std::initializer_list<char const*> calls, int error = EPERM)
        {
            for (auto call : calls)
                add(call, error, 0, nullptr);
        }
        // Makes the call fail with EPERM when its argument number `argument` (from 0) has all the
        // bits of `bits` set.
        void refuse_with(char const* call, unsigned argument, std::uint64_t bits)
        {
            scmp_arg_cmp condition { argument, SCMP_CMP_MASKED_EQ, bits, bits };
            add(call, EPERM, 1, &condition);
        }
        // Makes the call fail with EPERM when that argument has none of the bits of `bits` set.
        void refuse_without(char const* call, unsigned argument, std::uint64_t bits)
        {
            scmp_arg_cmp condition { argument, SCMP_CMP_MASKED_EQ, bits, 0 };
            add(call, EPERM, 1, &condition);
        }

        void load()
        {
            if (int status = seccomp_load(m_context); status < 0)
                throw failure("seccomp_load", -status);
        }

    private:
        void add(char const* call, int error, unsigned count, scmp_arg_cmp const* conditions)
        {
            int number = seccomp_syscall_resolve_name(call);
            if (number == __NR_SCMP_ERROR)
                throw failure(std::string("seccomp_syscall_resolve_name for ") + call, EINVAL);
            // A call this architecture does not have (open on arm64) is left out by libseccomp.
            int status = seccomp_rule_add_array(m_context,
                SCMP_ACT_ERRNO(static_cast<std::uint32_t>(error)), number, count, conditions);
            if (status < 0)
                throw failure(std::string("seccomp_rule_add for ") + call, -status);
        }

        scmp_filter_ctx m_context;
    };

}

void confine_the_running_clock()
{
    // What lets a process without privileges install a filter. Older kernels than 3.5 have neither.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        if (errno == EINVAL)
            return;
        throw failure("prctl(PR_SET_NO_NEW_PRIVS)", errno);
    }
    // A kernel built without seccomp.
    if (prctl(PR_GET_SECCOMP, 0, 0, 0, 0) < 0 && errno == EINVAL)
        return;

    Filter filter;
    // The kernel's own error numbers, not libseccomp's ECANCELED for all of them.
    filter.set(SCMP_FLTATR_API_SYSRAWRC, 1);
    // For every thread, not only this one: Tcl's notifier may have one of its own.
    filter.set(SCMP_FLTATR_CTL_TSYNC, 1);
    // The rules below hold for this architecture's calls. The kernel takes others too: on
    // x86-64 those of i386 (through int 0x80) and of x32, with numbers of their own, which a list
    // of refused calls for x86-64 would leave open. The clock makes none of them: each call of
    // another architecture, whatever it is, fails with EPERM.
    filter.set(SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(EPERM));

    // No program, no process. A new thread is a clone with CLONE_THREAD (the flags are the first
    // argument, as on every architecture the clock is built for but s390).
    filter.refuse({ "execve", "execveat", "fork", "vfork" });
#ifdef TAKTISCHE_ZEIT_SANITIZED
    // The sanitizer build only. Its runtime names a report's functions through a symbolizer,
    // which clang's starts as a program of its own (llvm-symbolizer) on first use: started now,
    // it stays and answers through its pipes. LeakSanitizer's check at exit stops the threads
    // through a tracer that shares the memory, made by a clone with CLONE_VM and CLONE_UNTRACED
    // but without CLONE_THREAD, which traces them with ptrace. Those two are let through; a fork
    // (no CLONE_VM), vfork and posix_spawn (no CLONE_UNTRACED) are still refused.
    char name[64];
    __sanitizer_symbolize_pc(
        reinterpret_cast<void*>(&confine_the_running_clock), "%f", name, sizeof name);
    filter.refuse_without("clone", 0, CLONE_THREAD | CLONE_VM);
    filter.refuse_without("clone", 0, CLONE_THREAD | CLONE_UNTRACED);
#else
    filter.refuse_without("clone", 0, CLONE_THREAD);
    filter.refuse({ "ptrace" });
#endif
    // clone3 and openat2 take their flags in a structure in memory, which a filter cannot read:
    // they fail as on a kernel that has no such call (ENOSYS), and glibc, as anyone who calls
    // them must, falls back to clone and openat, whose flags the filter reads.
    filter.refuse({ "clone3", "openat2" }, ENOSYS);

    // No file opened for writing, none created, removed, renamed or linked, no mode or owner
    // changed. O_TMPFILE comes with O_WRONLY or O_RDWR. ftruncate stays: it takes a descriptor
    // open for writing, which from here on is one opened before (standard output and error,
    // pipes) or memory of memfd_create, which a library may share with the X server.
    for (auto writing : { O_WRONLY, O_RDWR, O_CREAT, O_TRUNC }) {
        filter.refuse_with("open", 1, writing);
        filter.refuse_with("openat", 2, writing);
    }
    filter.refuse({ "creat", "open_by_handle_at", "truncate", "unlink", "unlinkat", "rename",
        "renameat", "renameat2", "mkdir", "mkdirat", "mknod", "mknodat", "link", "linkat",
        "symlink", "symlinkat", "chmod", "fchmod", "fchmodat", "fchmodat2", "chown", "fchown",
        "lchown", "fchownat" });

    // No socket and no connection: the one to the X server is open already.
    filter.refuse({ "socket", "connect", "bind", "listen", "accept", "accept4" });
    // io_uring opens, writes and connects on the process's behalf without those calls passing
    // through the filter.
    filter.refuse({ "io_uring_setup", "io_uring_enter", "io_uring_register" });

    // No look into other processes, no change of how this one runs.
    filter.refuse({ "process_vm_readv", "process_vm_writev", "pidfd_getfd", "personality" });

    filter.load();
}

}
