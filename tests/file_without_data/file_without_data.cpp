// Preloaded, it makes files of two names behave as files that the system calls regular but that
// give their data only as it comes, as /proc/kmsg does (which needs root, and whose reading
// takes the kernel's messages away):
// - every file named "file-without-data" has no data yet, as /proc/kmsg with no new messages: a
//   read waits for good, or fails with EAGAIN when the file was opened without waiting
//   (O_NONBLOCK), and poll sees no data within its timeout, and never without one;
// - every file named "file-that-trickles" gives the data of the FIFO that TRICKLING_FROM names,
//   as it comes: a read takes what the FIFO holds, waiting for it as above, and poll waits for
//   the FIFO. The test feeds the FIFO, a byte at a time.

// This file defines read and poll themselves, which the C library's headers define inline when
// they check buffer sizes (_FORTIFY_SOURCE, which optimised builds set): never here.
#undef _FORTIFY_SOURCE

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

enum class Kind { ordinary, without_data, trickling };

Kind kind_of(int fd)
{
    char target[4096];
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return Kind::ordinary;
    target[length] = '\0';
    char const* name = std::strrchr(target, '/');
    if (!name)
        return Kind::ordinary;
    if (std::strcmp(name + 1, "file-without-data") == 0)
        return Kind::without_data;
    if (std::strcmp(name + 1, "file-that-trickles") == 0)
        return Kind::trickling;
    return Kind::ordinary;
}

template<class Function> Function next(char const* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using Read = ssize_t (*)(int, void*, size_t);
using Poll = int (*)(struct pollfd*, nfds_t, int);
using Ppoll = int (*)(struct pollfd*, nfds_t, timespec const*, sigset_t const*);

// The FIFO that the trickling files take their data from, opened once, without waiting for a
// writer.
int trickle_source()
{
    static int const fd = [] {
        char const* path = std::getenv("TRICKLING_FROM");
        return path ? open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    }();
    return fd;
}

// Milliseconds as poll takes them, for ppoll's timeout (none: -1).
int milliseconds(timespec const* timeout)
{
    if (!timeout)
        return -1;
    return static_cast<int>(timeout->tv_sec * 1000 + (timeout->tv_nsec + 999'999) / 1'000'000);
}

// Poll of `fds` where some are of the files above: waits as the first such file does.
int poll_files(struct pollfd* fds, nfds_t count, int timeout, bool* handled)
{
    static auto const real = next<Poll>("poll");
    for (nfds_t i = 0; i < count; ++i) {
        switch (kind_of(fds[i].fd)) {
        case Kind::ordinary:
            continue;
        case Kind::without_data:
            *handled = true;
            if (timeout < 0) {
                for (;;)
                    pause();
            }
            if (timeout > 0) {
                timespec wait { timeout / 1000, (timeout % 1000) * 1000000L };
                nanosleep(&wait, nullptr);
            }
            fds[i].revents = 0;
            return 0;
        case Kind::trickling: {
            *handled = true;
            pollfd source { trickle_source(), fds[i].events, 0 };
            int ready = real(&source, 1, timeout);
            fds[i].revents = source.revents;
            return ready;
        }
        }
    }
    *handled = false;
    return 0;
}

}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    static auto const real = next<Read>("read");
    Kind const kind = kind_of(fd);
    if (kind == Kind::ordinary)
        return real(fd, buffer, count);
    bool const waits = !(fcntl(fd, F_GETFL) & O_NONBLOCK);
    if (kind == Kind::without_data) {
        if (!waits) {
            errno = EAGAIN;
            return -1;
        }
        for (;;)
            pause();
    }
    for (;;) {
        ssize_t got = real(trickle_source(), buffer, count);
        if (got >= 0 || errno != EAGAIN || !waits)
            return got;
        pollfd source { trickle_source(), POLLIN, 0 };
        next<Poll>("poll")(&source, 1, -1);
    }
}

extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout)
{
    static auto const real = next<Poll>("poll");
    bool handled = false;
    int ready = poll_files(fds, count, timeout, &handled);
    return handled ? ready : real(fds, count, timeout);
}

extern "C" int ppoll(
    struct pollfd* fds, nfds_t count, timespec const* timeout, sigset_t const* signals)
{
    static auto const real = next<Ppoll>("ppoll");
    bool handled = false;
    int ready = poll_files(fds, count, milliseconds(timeout), &handled);
    return handled ? ready : real(fds, count, timeout, signals);
}
