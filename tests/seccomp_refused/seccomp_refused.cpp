// Preloaded, the kernel seems to refuse every seccomp filter, as one built without filters or
// one too old for them (before 3.5) would: the seccomp call and prctl(PR_SET_SECCOMP) fail with
// EINVAL when asked to install a filter. Every other call goes on to the C library.

#include <cerrno>
#include <cstdarg>
#include <dlfcn.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

namespace {

template<class Function> Function next(char const* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

extern "C" {

// The C library's syscall, as libseccomp calls it, with as many arguments as any call takes.
long syscall(long number, ...)
{
    va_list arguments;
    va_start(arguments, number);
    long a[6];
    for (auto& argument : a)
        argument = va_arg(arguments, long);
    va_end(arguments);
    if (number == SYS_seccomp && a[0] == SECCOMP_SET_MODE_FILTER) {
        errno = EINVAL;
        return -1;
    }
    using Syscall = long (*)(long, ...);
    static Syscall const real = next<Syscall>("syscall");
    return real(number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

int prctl(int option, ...)
{
    va_list arguments;
    va_start(arguments, option);
    unsigned long a[4];
    for (auto& argument : a)
        argument = va_arg(arguments, unsigned long);
    va_end(arguments);
    if (option == PR_SET_SECCOMP && a[0] == SECCOMP_MODE_FILTER) {
        errno = EINVAL;
        return -1;
    }
    using Prctl = int (*)(int, ...);
    static Prctl const real = next<Prctl>("prctl");
    return real(option, a[0], a[1], a[2], a[3]);
}
}
