/*
 * Has Tcl's event loop watch a timer descriptor as a file and passes each expiry through
 * run_callback, while the first expiry and period are kept here so that the time left is plain
 * arithmetic.
 */
#include "toolkit/monotonic_timer.h"

#include "toolkit/api_check.h"
#include "toolkit/monotonic_timer_clock.h"

#include <unistd.h>

namespace tk {

MonotonicTimer::MonotonicTimer(Interp& interp, std::function<void()> on_expiry)
    : m_interp(interp)
    , m_on_expiry(std::move(on_expiry))
    , m_fd(monotonic_clock::create_timer())
{
    Tcl_CreateFileHandler(m_fd, TCL_READABLE, on_readable, this);
}

MonotonicTimer::~MonotonicTimer()
{
    Tcl_DeleteFileHandler(m_fd);
    close(m_fd);
}

void MonotonicTimer::arm(std::chrono::nanoseconds delay, std::chrono::nanoseconds period)
{
    TK_API_CHECK(delay.count() >= 0 && period.count() >= 0,
        "MonotonicTimer::arm takes no delay or period below zero");
    auto first = Clock::now() + delay;
    monotonic_clock::arm_timer(m_fd, first, period);
    // Stored only after arming succeeded, so a throw leaves the earlier schedule's times.
    m_first_expiry = first;
    m_period = period;
}

std::optional<std::chrono::nanoseconds> MonotonicTimer::until_next_expiry() const
{
    if (!m_first_expiry)
        return std::nullopt;
    auto now = Clock::now();
    if (now < *m_first_expiry)
        return *m_first_expiry - now;
    if (m_period.count() == 0)
        return std::nullopt;
    // Whole periods gone, rounded down: first expiry at 100 ms, period 40, now 190 gives 2, so the
    // next is at 220, 30 away.
    auto periods_passed = (now - *m_first_expiry) / m_period;
    return *m_first_expiry + (periods_passed + 1) * m_period - now;
}

void MonotonicTimer::on_readable(ClientData data, int)
{
    auto& timer = *static_cast<MonotonicTimer*>(data);
    timer.m_interp.run_callback([&timer] {
        // Taken inside the callback, so that an exception from it is reported too.
        if (monotonic_clock::take_expiry(timer.m_fd))
            timer.m_on_expiry();
    });
}

}
