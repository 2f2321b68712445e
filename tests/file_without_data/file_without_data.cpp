// Preloaded, it makes every file named "file-without-data" behave as /proc/kmsg does with no
// new messages, a file that the system calls regular but that has no data yet: a read waits
// for good, or fails with EAGAIN when the file was opened without waiting (O_NONBLOCK), and
// poll sees no data within its timeout. (The real /proc/kmsg needs root, and reading it takes
// the kernel's messages away.)
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

bool without_data(int fd)
{
    char target[4096];
    std::string link = "/proc/self/fd/" + std::to_string(fd);
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length <= 0)
        return false;
    target[length] = '\0';
    char const* name = std::strrchr(target, '/');
    return name && std::strcmp(name + 1, "file-without-data") == 0;
}

template<class Function> Function next(char const* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}

extern "C" ssize_t read(int fd, void* buffer, size_t count)
{
    if (without_data(fd)) {
        if (fcntl(fd, F_GETFL) & O_NONBLOCK) {
            errno = EAGAIN;
            return -1;
        }
        for (;;)
            pause();
    }
    static auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    return real(fd, buffer, count);
}

extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout)
{
    for (nfds_t i = 0; i < count; ++i) {
        if (without_data(fds[i].fd)) {
            if (timeout > 0) {
                timespec wait { timeout / 1000, (timeout % 1000) * 1000000L };
                nanosleep(&wait, nullptr);
            }
            fds[i].revents = 0;
            return 0;
        }
    }
    static auto real = next<int (*)(struct pollfd*, nfds_t, int)>("poll");
    return real(fds, count, timeout);
}
