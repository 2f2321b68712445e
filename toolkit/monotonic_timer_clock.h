#pragma once

// What MonotonicTimer needs of the system: a file descriptor that becomes readable when a
// timer on the monotonic clock (std::chrono::steady_clock's) expires. One implementation for
// each kind of system.

#include "toolkit/interp.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace tk::monotonic_clock {

// A new timer, not armed. Throws Error when the system has none to give.
int create_timer();
// Arms the timer to expire at `first` (at once when that has passed) and, unless `period` is
// zero, every `period` after it, replacing whatever was armed. Throws Error when the system
// refuses.
void arm_timer(int timer, std::chrono::steady_clock::time_point first,
    std::chrono::nanoseconds period);
// Takes the expiries that made the timer readable; false when there are none (re-armed since).
bool take_expiry(int timer);

inline Error system_error(char const* what)
{
    return Error(std::string(what) + ": " + std::strerror(errno));
}

}
