#pragma once

#include "toolkit/interp.h"

#include <chrono>
#include <functional>

namespace tk {

// A one-shot timer of the event loop that runs on the monotonic clock, so that it fires on
// time also when the wall clock is stepped. (Tcl's own timers wait for a wall-clock deadline
// and stall when the clock goes back.) At most one expiry is pending: arming it again moves
// the pending one.
class MonotonicTimer {
public:
    MonotonicTimer(Interp& interp, std::function<void()> on_expiry);
    ~MonotonicTimer();
    MonotonicTimer(MonotonicTimer const&) = delete;
    MonotonicTimer& operator=(MonotonicTimer const&) = delete;

    void arm(std::chrono::nanoseconds delay);

private:
    static void on_readable(ClientData data, int mask);

    Interp& m_interp;
    std::function<void()> m_on_expiry;
    int m_fd { -1 };
};

}
