// Linux: a CLOCK_MONOTONIC timerfd.
#include "toolkit/monotonic_timer_clock.h"

#include <cstdint>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tk::monotonic_clock {

int create_timer()
{
    int timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timer < 0)
        throw system_error("timerfd_create");
    return timer;
}

void arm_timer(int timer, std::chrono::nanoseconds delay)
{
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
    itimerspec expiry {};
    expiry.it_value.tv_sec = seconds.count();
    expiry.it_value.tv_nsec = std::chrono::nanoseconds(delay - seconds).count();
    if (expiry.it_value.tv_sec == 0 && expiry.it_value.tv_nsec == 0)
        expiry.it_value.tv_nsec = 1; // all zero would disarm it
    if (timerfd_settime(timer, 0, &expiry, nullptr) != 0)
        throw system_error("timerfd_settime");
}

bool take_expiry(int timer)
{
    std::uint64_t expirations = 0;
    return read(timer, &expirations, sizeof expirations) == sizeof expirations;
}

}
