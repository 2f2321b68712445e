// macOS: a kqueue with one EVFILT_TIMER event, watched by the event loop as a file. The kernel
// counts the timer's interval on its own uptime clock, not on the wall clock.
#include "toolkit/monotonic_timer.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/event.h>
#include <unistd.h>

namespace tk {

static Error system_error(char const* what)
{
    return Error(std::string(what) + ": " + std::strerror(errno));
}

static constexpr uintptr_t timer_ident = 1;

MonotonicTimer::MonotonicTimer(Interp& interp, std::function<void()> on_expiry)
    : m_interp(interp)
    , m_on_expiry(std::move(on_expiry))
    , m_fd(kqueue())
{
    if (m_fd < 0)
        throw system_error("kqueue");
    Tcl_CreateFileHandler(m_fd, TCL_READABLE, on_readable, this);
}

MonotonicTimer::~MonotonicTimer()
{
    Tcl_DeleteFileHandler(m_fd);
    close(m_fd);
}

void MonotonicTimer::arm(std::chrono::milliseconds delay)
{
    // Adding the same ident again replaces the pending timer.
    struct kevent change;
    EV_SET(&change, timer_ident, EVFILT_TIMER, EV_ADD | EV_ONESHOT, NOTE_USECONDS,
        std::chrono::microseconds(delay).count(), nullptr);
    if (kevent(m_fd, &change, 1, nullptr, 0, nullptr) != 0)
        throw system_error("kevent");
    m_pending = true;
}

void MonotonicTimer::on_readable(ClientData data, int)
{
    auto& timer = *static_cast<MonotonicTimer*>(data);
    struct kevent fired;
    timespec no_wait {};
    if (kevent(timer.m_fd, nullptr, 0, &fired, 1, &no_wait) != 1)
        return;
    timer.m_pending = false;
    ++timer.m_expiry_count;
    timer.m_interp.run_callback(timer.m_on_expiry);
}

}
