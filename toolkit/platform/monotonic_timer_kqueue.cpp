// macOS: a kqueue with one EVFILT_TIMER event. The kernel counts the timer's interval on its
// own uptime clock, not on the wall clock.
#include "toolkit/monotonic_timer_clock.h"

#include <sys/event.h>

namespace tk::monotonic_clock {

static constexpr uintptr_t timer_ident = 1;

int create_timer()
{
    int timer = kqueue();
    if (timer < 0)
        throw system_error("kqueue");
    return timer;
}

void arm_timer(int timer, std::chrono::nanoseconds delay)
{
    // Adding the same ident again replaces the pending timer.
    struct kevent change;
    EV_SET(&change, timer_ident, EVFILT_TIMER, EV_ADD | EV_ONESHOT, NOTE_USECONDS,
        std::chrono::ceil<std::chrono::microseconds>(delay).count(), nullptr);
    if (kevent(timer, &change, 1, nullptr, 0, nullptr) != 0)
        throw system_error("kevent");
}

bool take_expiry(int timer)
{
    struct kevent fired;
    timespec no_wait {};
    return kevent(timer, nullptr, 0, &fired, 1, &no_wait) == 1;
}

}
