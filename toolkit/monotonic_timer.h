#pragma once

#include "toolkit/interp.h"

#include <chrono>
#include <functional>

namespace tk {

// A one-shot timer of the event loop on the monotonic clock: Tcl's own wait for a wall-clock
// deadline and stall when the clock goes back. Arming it again moves the one pending expiry.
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
