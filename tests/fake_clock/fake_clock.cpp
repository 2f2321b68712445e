// Preloaded into a test process, this shifts its wall clock (CLOCK_REALTIME through
// clock_gettime, gettimeofday and time) by the number of seconds written in the file that
// FAKE_CLOCK_SHIFT_FILE names ("-4800", or to the nanosecond "1.25"), read afresh every few
// milliseconds, so a test can step the clock
// while the process runs. A wait on a condition variable with a wall-clock deadline ends when
// the shifted clock reaches the deadline, as the kernel does after a step of the real clock.
// It assumes condition variables on the default clock, CLOCK_REALTIME.
// The process itself may set its wall clock to a given instant, from which it runs on, with
// fake_clock_start_at (found with dlsym); a shift in the file comes on top.

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);
using CondTimedwait = int (*)(pthread_cond_t*, pthread_mutex_t*, timespec const*);

constexpr long long nanoseconds_per_second = 1'000'000'000;
constexpr long long reread_interval_ns = 5'000'000;

// The C library's clock_gettime. Looking it up may call back into clock_gettime (a sanitizer's
// runtime initialising itself from dlsym's first allocation, as clang 19's does): that call, and
// any other thread's meanwhile, asks the kernel directly.
int real_clock_gettime(clockid_t clock, timespec* time)
{
    static std::atomic<ClockGettime> real { nullptr };
    static std::atomic_flag looking_up = ATOMIC_FLAG_INIT;
    ClockGettime found = real.load();
    if (!found) {
        if (looking_up.test_and_set())
            return static_cast<int>(syscall(SYS_clock_gettime, clock, time));
        found = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
        real = found;
    }
    return found(clock, time);
}

long long to_ns(timespec const& time)
{
    return time.tv_sec * nanoseconds_per_second + time.tv_nsec;
}

timespec from_ns(long long ns)
{
    return { static_cast<time_t>(ns / nanoseconds_per_second),
        static_cast<long>(ns % nanoseconds_per_second) };
}

long long real_ns(clockid_t clock)
{
    timespec now {};
    real_clock_gettime(clock, &now);
    return to_ns(now);
}

std::atomic<long long> shift_ns { 0 };
std::atomic<long long> start_shift_ns { 0 };
std::atomic<long long> shift_read_at { -reread_interval_ns };

long long read_shift_file()
{
    char const* path = std::getenv("FAKE_CLOCK_SHIFT_FILE");
    if (!path)
        return 0;
    // Opened once and kept: a process that confines itself (Landlock) may no longer open it.
    // The tests write the file in place, so the one kept reads each new shift.
    static std::atomic<int> kept { -1 };
    int fd = kept.load();
    if (fd < 0) {
        fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        int none = -1;
        if (!kept.compare_exchange_strong(none, fd)) {
            close(fd);
            fd = none;
        }
    }
    char text[64] {};
    ssize_t length = pread(fd, text, sizeof text - 1, 0);
    return length > 0 ? std::llroundl(std::strtold(text, nullptr) * nanoseconds_per_second) : 0;
}

long long current_shift()
{
    long long now = real_ns(CLOCK_MONOTONIC);
    if (now - shift_read_at.load() >= reread_interval_ns) {
        shift_ns = read_shift_file();
        shift_read_at = now;
    }
    return shift_ns + start_shift_ns;
}

long long shifted_realtime_ns()
{
    return real_ns(CLOCK_REALTIME) + current_shift();
}

}

extern "C" {

// From now on the wall clock reads `seconds` since the epoch, and runs on from there.
void fake_clock_start_at(long long seconds)
{
    start_shift_ns = seconds * nanoseconds_per_second - real_ns(CLOCK_REALTIME);
}

int clock_gettime(clockid_t clock, timespec* time)
{
    int result = real_clock_gettime(clock, time);
    if (result == 0 && (clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE))
        *time = from_ns(to_ns(*time) + current_shift());
    return result;
}

int gettimeofday(timeval* __restrict time, void* __restrict)
{
    long long now = shifted_realtime_ns();
    time->tv_sec = static_cast<time_t>(now / nanoseconds_per_second);
    time->tv_usec = static_cast<suseconds_t>(now % nanoseconds_per_second / 1000);
    return 0;
}

time_t time(time_t* result)
{
    auto now = static_cast<time_t>(shifted_realtime_ns() / nanoseconds_per_second);
    if (result)
        *result = now;
    return now;
}

int pthread_cond_timedwait(
    pthread_cond_t* condition, pthread_mutex_t* mutex, timespec const* deadline)
{
    static auto const real_wait = reinterpret_cast<CondTimedwait>(
        dlvsym(RTLD_NEXT, "pthread_cond_timedwait", "GLIBC_2.3.2"));
    // Wait in short slices of the real clock and look at the shifted one after each.
    constexpr long long slice_ns = 20'000'000;
    for (;;) {
        long long remaining = to_ns(*deadline) - shifted_realtime_ns();
        if (remaining <= 0)
            return ETIMEDOUT;
        timespec real_deadline
            = from_ns(real_ns(CLOCK_REALTIME) + (remaining < slice_ns ? remaining : slice_ns));
        int result = real_wait(condition, mutex, &real_deadline);
        if (result != ETIMEDOUT)
            return result;
    }
}
}
