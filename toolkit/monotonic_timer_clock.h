#pragma once

// What MonotonicTimer needs of the system: a file descriptor that becomes readable when a
// timer on the monotonic clock expires. One implementation for each kind of system.

#include "toolkit/interp.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

namespace tk::monotonic_clock {

// A new timer, not armed. Throws Error when the system has none to give.
int create_timer();
// Arms the timer to expire once, `delay` from now, replacing any expiry still pending.
void arm_timer(int timer, std::chrono::nanoseconds delay);
// Takes the expiry that made the timer readable; false when there is none (re-armed since).
bool take_expiry(int timer);

inline Error system_error(char const* what)
{
    return Error(std::string(what) + ": " + std::strerror(errno));
}

}
