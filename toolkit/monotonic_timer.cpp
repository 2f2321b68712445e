/*
 * Ties a timer descriptor to Tcl's event loop: arm() sets the expiry, the loop calls on_readable()
 * once the descriptor is readable, and the callback then runs through the interpreter.
 */
#include "toolkit/monotonic_timer.h"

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
    // Before the close, so that Tcl never watches a closed or reused descriptor.
    Tcl_DeleteFileHandler(m_fd);
    close(m_fd);
}

void MonotonicTimer::arm(std::chrono::nanoseconds delay)
{
    monotonic_clock::arm_timer(m_fd, delay);
}

void MonotonicTimer::on_readable(ClientData data, int)
{
    auto& timer = *static_cast<MonotonicTimer*>(data);
    timer.m_interp.run_callback([&timer] {
        // Taking the expiry also makes the descriptor unreadable again; otherwise the loop would
        // keep calling.
        if (monotonic_clock::take_expiry(timer.m_fd))
            timer.m_on_expiry();
    });
}

}
