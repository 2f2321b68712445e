// Linux: a CLOCK_MONOTONIC timerfd, watched by the event loop as a file.
#include "toolkit/monotonic_timer.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/timerfd.h>
#include <unistd.h>

namespace tk {

static Error system_error(char const* what)
{
    return Error(std::string(what) + ": " + std::strerror(errno));
}

MonotonicTimer::MonotonicTimer(Interp& interp, std::function<void()> on_expiry)
    : m_interp(interp)
    , m_on_expiry(std::move(on_expiry))
    , m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC))
{
    if (m_fd < 0)
        throw system_error("timerfd_create");
    // Tcl keeps this pointer, so the handler is registered last, once the descriptor is known to
    // be good.
    Tcl_CreateFileHandler(m_fd, TCL_READABLE, on_readable, this);
}

MonotonicTimer::~MonotonicTimer()
{
    // Tcl stops watching before the close, since the system may give the descriptor's number to
    // another file.
    Tcl_DeleteFileHandler(m_fd);
    close(m_fd);
}

void MonotonicTimer::arm(std::chrono::milliseconds delay)
{
    // tv_nsec must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(delay);
    itimerspec expiry {};
    expiry.it_value.tv_sec = seconds.count();
    expiry.it_value.tv_nsec = std::chrono::nanoseconds(delay - seconds).count();
    if (expiry.it_value.tv_sec == 0 && expiry.it_value.tv_nsec == 0)
        expiry.it_value.tv_nsec = 1; // all zero would disarm it
    // Flags of 0 count the time from now, and the interval left at zero makes it expire once.
    if (timerfd_settime(m_fd, 0, &expiry, nullptr) != 0)
        throw system_error("timerfd_settime");
    m_pending = true;
}

void MonotonicTimer::on_readable(ClientData data, int)
{
    auto& timer = *static_cast<MonotonicTimer*>(data);
    std::uint64_t expirations = 0;
    // Reading also resets the count; left unread, the descriptor would stay readable and wake the
    // loop again.
    if (read(timer.m_fd, &expirations, sizeof expirations) != sizeof expirations)
        return; // re-armed since the notifier saw it ready: nothing has expired
    // Cleared before the callback runs, so that a callback arming the timer again keeps its new
    // pending state.
    timer.m_pending = false;
    ++timer.m_expiry_count;
    timer.m_interp.run_callback(timer.m_on_expiry);
}

}
