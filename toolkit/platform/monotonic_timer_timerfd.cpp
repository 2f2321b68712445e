// Linux: a CLOCK_MONOTONIC timerfd, the clock of libstdc++'s steady_clock. Armed at an absolute
// time with an interval, the kernel keeps every later expiry on the same grid: no re-arming.
#include "toolkit/monotonic_timer_clock.h"

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tk::monotonic_clock {

namespace {

    timespec as_timespec(std::chrono::nanoseconds duration)
    {
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
        return { static_cast<time_t>(seconds.count()),
            static_cast<long>(std::chrono::nanoseconds(duration - seconds).count()) };
    }

}

int create_timer()
{
    int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0)
        throw system_error("timerfd_create");
    return timer;
}

void arm_timer(
    int timer, std::chrono::steady_clock::time_point first, std::chrono::nanoseconds period)
{
    itimerspec expiry {};
    expiry.it_value = as_timespec(first.time_since_epoch());
    expiry.it_interval = as_timespec(period);
    if (expiry.it_value.tv_sec <= 0 && expiry.it_value.tv_nsec <= 0)
        expiry.it_value = { 0, 1 }; // all zero would disarm it; long past, it expires at once
    if (timerfd_settime(timer, TFD_TIMER_ABSTIME, &expiry, nullptr) != 0)
        throw system_error("timerfd_settime");
}

bool take_expiry(int timer)
{
    std::uint64_t expirations = 0;
    return read(timer, &expirations, sizeof expirations) == sizeof expirations;
}

}
