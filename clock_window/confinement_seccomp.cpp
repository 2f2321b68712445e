// Linux: a seccomp filter, made with libseccomp, that lets through the system calls the running
// clock makes and no other: those of glibc, Tcl, Tk, Xlib, Xft, fontconfig and FreeType after the
// start, traced through every path a user takes (docs/design.md names them), and the calls glibc
// takes when one of those says the kernel lacks it. Where the kernel lets a filter read the
// arguments, only the arguments the clock gives.
//
// Any other call, and a listed one with other arguments, fails with ENOSYS, as on a kernel
// without it: a library that tries a call newer than its fallback takes the fallback, which is
// on the list, and one that tries what the clock never does sees an error it already handles.
// Never a kill: the clock goes on through whatever its libraries try.
#include "clock_window/confinement_linux.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <initializer_list>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#ifdef TAKTISCHE_ZEIT_SANITIZED
#include <sys/prctl.h>
#endif

namespace clock_window {

namespace {

    class AllowList {
    public:
        // Lets no call through.
        AllowList()
            : m_context(seccomp_init(SCMP_ACT_ERRNO(ENOSYS)))
        {
            if (!m_context)
                throw confinement_failure("seccomp_init", ENOMEM);
        }
        ~AllowList() { seccomp_release(m_context); }
        AllowList(AllowList const&) = delete;
        AllowList& operator=(AllowList const&) = delete;

        void set(scmp_filter_attr attribute, std::uint32_t value)
        {
            if (int status = seccomp_attr_set(m_context, attribute, value); status < 0)
                throw confinement_failure("seccomp_attr_set", -status);
        }

        // Lets every call named through, whatever its arguments.
        void allow(std::initializer_list<char const*> calls)
        {
            for (auto call : calls)
                add(call, {});
        }
        // Lets the call through when all the conditions hold (each on an argument of its own).
        void allow_when(char const* call, std::initializer_list<scmp_arg_cmp> conditions)
        {
            add(call, conditions);
        }
        // Lets the call through when its argument number `argument` (from 0) is one of `values`.
        void allow_when_one_of(
            char const* call, unsigned argument, std::initializer_list<std::uint64_t> values)
        {
            for (auto value : values)
                add(call, { scmp_arg_cmp { argument, SCMP_CMP_EQ, value, 0 } });
        }

        void load()
        {
            if (int status = seccomp_load(m_context); status < 0)
                throw confinement_failure("seccomp_load", -status);
        }

    private:
        void add(char const* call, std::initializer_list<scmp_arg_cmp> conditions)
        {
            int number = seccomp_syscall_resolve_name(call);
            if (number == __NR_SCMP_ERROR)
                throw confinement_failure(
                    std::string("seccomp_syscall_resolve_name for ") + call, EINVAL);
            // A call this architecture does not have (open on arm64) is left out by libseccomp.
            int status = seccomp_rule_add_array(m_context, SCMP_ACT_ALLOW, number,
                static_cast<unsigned>(conditions.size()), conditions.begin());
            if (status < 0)
                throw confinement_failure(std::string("seccomp_rule_add for ") + call, -status);
        }

        scmp_filter_ctx m_context;
    };

    // The argument `argument` has none of the bits of `bits`.
    scmp_arg_cmp without_bits(unsigned argument, std::uint64_t bits)
    {
        return { argument, SCMP_CMP_MASKED_EQ, bits, 0 };
    }
    scmp_arg_cmp with_bits(unsigned argument, std::uint64_t bits)
    {
        return { argument, SCMP_CMP_MASKED_EQ, bits, bits };
    }
    scmp_arg_cmp equal(unsigned argument, std::uint64_t value)
    {
        return { argument, SCMP_CMP_EQ, value, 0 };
    }

    // Memory, time and the process's own threads and signals: what glibc and the libraries make
    // in any program, with the fallbacks glibc takes.
    void allow_the_runtime(AllowList& list)
    {
        list.allow({ "brk", "munmap", "mremap", "madvise", "futex", "set_robust_list", "rseq",
            "rt_sigaction", "rt_sigprocmask", "rt_sigreturn", "sigaltstack", "restart_syscall",
            "clock_gettime", "clock_getres", "gettimeofday", "time", "clock_nanosleep", "nanosleep",
            "sched_yield", "getpid", "gettid", "getrandom", "exit", "exit_group" });
        // Memory that is never code: no PROT_EXEC, from a file or without one.
        list.allow_when("mmap", { without_bits(2, PROT_EXEC) });
        list.allow_when("mprotect", { without_bits(2, PROT_EXEC) });
        // A new thread, not a process (the flags are the first argument, as on every
        // architecture the clock is built for but s390). clone3 takes its flags in memory that
        // a filter cannot read: it is not on the list, and glibc falls back to clone.
        list.allow_when("clone", { with_bits(0, CLONE_THREAD) });
        // Signals only to the process itself (abort and raise), never to another or to its
        // process group (0). tkill's first argument is a thread: the main thread's is the pid.
        auto self = static_cast<std::uint64_t>(getpid());
        for (auto call : { "kill", "tgkill", "tkill" })
            list.allow_when(call, { equal(0, self) });
        // Limits read, never set: prlimit64 of the process itself without a new limit.
        list.allow_when("prlimit64", { equal(0, 0), equal(2, 0) });
        list.allow({ "getrlimit" });
    }

    // Files: read, never written, and looked at.
    void allow_reading_files(AllowList& list)
    {
        // O_TMPFILE comes with O_WRONLY or O_RDWR. openat2 takes its flags in memory a filter
        // cannot read: it is not on the list, and callers fall back to openat.
        constexpr std::uint64_t writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_APPEND;
        list.allow_when("openat", { without_bits(2, writing) });
        list.allow_when("open", { without_bits(1, writing) });
        list.allow({ "read", "readv", "pread64", "lseek", "close", "fstat", "newfstatat", "stat",
            "lstat", "statx", "fstatfs", "statfs", "access", "faccessat", "faccessat2", "readlink",
            "readlinkat", "getcwd", "getdents64" });
        // The kernel's word that a font file changed under the clock (the descriptor is made
        // with the first face, after the start). A watch only notes access to a file; it reads
        // and writes nothing, and Landlock still decides what may be opened.
        list.allow({ "inotify_init1", "inotify_add_watch" });
        // Descriptors' flags, got and set (O_NONBLOCK, FD_CLOEXEC); no locks, owners, leases or
        // duplicates.
        list.allow_when_one_of("fcntl", 1, { F_GETFD, F_SETFD, F_GETFL, F_SETFL });
        // Of a terminal, its settings read (isatty) and the bytes waiting counted; never a
        // byte pushed into its input (TIOCSTI, TIOCLINUX), nor its modes or process group
        // changed.
        list.allow_when_one_of("ioctl", 1, { TCGETS, FIONREAD });
    }

    // The connection to the X server, open already, standard output, and the waits of the
    // event loop.
    void allow_the_connections_it_has(AllowList& list)
    {
        list.allow({ "write", "writev", "recvmsg", "recvfrom", "poll", "ppoll", "select",
            "pselect6", "epoll_create1", "epoll_ctl", "epoll_wait", "epoll_pwait", "epoll_pwait2",
            "eventfd2", "timerfd_create", "timerfd_settime", "timerfd_gettime" });
        // Only on a connected socket: sendto without an address. sendmsg keeps its address in
        // memory a filter cannot read; it is let through because no socket can be made from
        // here on (socket, socketpair and accept are not on the list), and on the sockets the
        // clock has, connected streams, the kernel refuses an address (EISCONN).
        list.allow_when("sendto", { equal(4, 0) });
        list.allow({ "sendmsg" });
    }

#ifdef TAKTISCHE_ZEIT_SANITIZED
    // The sanitizer build only. LeakSanitizer's check at exit stops the threads through a
    // tracer that shares the memory, made by a clone with CLONE_VM and CLONE_UNTRACED but
    // without CLONE_THREAD, which traces them with ptrace and is waited for. A fork (no
    // CLONE_VM), vfork and posix_spawn (no CLONE_UNTRACED) are still refused.
    void allow_the_sanitizers_checks(AllowList& list)
    {
        list.allow_when("clone", { with_bits(0, CLONE_VM | CLONE_UNTRACED) });
        list.allow({ "ptrace", "wait4", "getppid", "getdents" });
        list.allow_when_one_of("prctl", 0, { PR_SET_PTRACER, PR_SET_PDEATHSIG, PR_GET_DUMPABLE });
        // UndefinedBehaviorSanitizer tells whether memory can be read (an object's type, for
        // its vptr check) by writing it into a pipe it makes for that.
        list.allow({ "pipe", "pipe2" });
    }
#endif

}

void allow_only_the_clocks_calls()
{
    AllowList list;
    // The kernel's own error numbers, not libseccomp's ECANCELED for all of them.
    list.set(SCMP_FLTATR_API_SYSRAWRC, 1);
    // For every thread the process has, not only this one; the load fails rather than leave
    // one out. The clock's event loop starts none, but a library may have (the sanitizers'
    // runtime can), and each would go on unconfined.
    list.set(SCMP_FLTATR_CTL_TSYNC, 1);
    // The list is of this architecture's calls. The kernel takes others too: on x86-64 those
    // of i386 (through int 0x80) and of x32, with numbers of their own. The clock makes none:
    // each fails.
    list.set(SCMP_FLTATR_ACT_BADARCH, SCMP_ACT_ERRNO(ENOSYS));
    allow_the_runtime(list);
    allow_reading_files(list);
    allow_the_connections_it_has(list);
#ifdef TAKTISCHE_ZEIT_SANITIZED
    allow_the_sanitizers_checks(list);
#endif
    list.load();
}

}
