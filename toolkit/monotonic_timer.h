#pragma once

#include "toolkit/interp.h"

#include <chrono>
#include <functional>
#include <optional>

namespace tk {

// A timer of the event loop on the monotonic clock: Tcl's own wait for a wall-clock deadline
// and stall when the clock goes back. It expires once, or on a grid of its period for good,
// until it is armed again.
class MonotonicTimer {
public:
    using Clock = std::chrono::steady_clock;

    MonotonicTimer(Interp& interp, std::function<void()> on_expiry);
    ~MonotonicTimer();
    MonotonicTimer(MonotonicTimer const&) = delete;
    MonotonicTimer& operator=(MonotonicTimer const&) = delete;

    // Expires `delay` from now and, with a `period`, every `period` after that; replaces what
    // was armed before, and with it an expiry not yet handled. Each expiry calls `on_expiry`
    // from the event loop; expiries the event loop did not get to in time call it once.
    void arm(std::chrono::nanoseconds delay, std::chrono::nanoseconds period = {});
    // How long from now until the next expiry; none once a timer without a period has expired,
    // or before it is armed.
    std::optional<std::chrono::nanoseconds> until_next_expiry() const;

private:
    static void on_readable(ClientData data, int mask);

    Interp& m_interp;
    std::function<void()> m_on_expiry;
    int m_fd { -1 };
    std::optional<Clock::time_point> m_first_expiry;
    std::chrono::nanoseconds m_period {};
};

}
