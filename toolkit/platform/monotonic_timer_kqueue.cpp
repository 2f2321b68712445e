// macOS: a kqueue with one EVFILT_TIMER event. The kernel counts the timer's interval on its
// own uptime clock, not on the wall clock. A kqueue timer repeats from when it is added, so a
// timer with a period is added once for the first expiry, and again with the period when that
// expiry is taken.
#include "toolkit/monotonic_timer_clock.h"

#include <algorithm>
#include <cstdint>
#include <sys/event.h>

namespace tk::monotonic_clock {

static constexpr uintptr_t timer_ident = 1;

static void add_timer(int timer, std::chrono::nanoseconds after, bool repeat, std::intptr_t period)
{
    // Adding the same ident again replaces the pending timer.
    struct kevent change;
    EV_SET(&change, timer_ident, EVFILT_TIMER, EV_ADD | (repeat ? 0 : EV_ONESHOT), NOTE_USECONDS,
        std::max<std::int64_t>(1, std::chrono::ceil<std::chrono::microseconds>(after).count()),
        reinterpret_cast<void*>(period));
    if (kevent(timer, &change, 1, nullptr, 0, nullptr) != 0)
        throw system_error("kevent");
}

int create_timer()
{
    int timer = kqueue();
    if (timer < 0)
        throw system_error("kqueue");
    return timer;
}

void arm_timer(
    int timer, std::chrono::steady_clock::time_point first, std::chrono::nanoseconds period)
{
    add_timer(timer, first - std::chrono::steady_clock::now(), false,
        static_cast<std::intptr_t>(std::chrono::ceil<std::chrono::microseconds>(period).count()));
}

bool take_expiry(int timer)
{
    struct kevent fired;
    timespec no_wait {};
    if (kevent(timer, nullptr, 0, &fired, 1, &no_wait) != 1)
        return false;
    // The first expiry of a timer with a period: from now on it repeats.
    if (auto period = reinterpret_cast<std::intptr_t>(fired.udata); period > 0)
        add_timer(timer, std::chrono::microseconds(period), true, 0);
    return true;
}

}
