// Linux: Tcl's notifier interface (Tcl_SetNotifier) on one ppoll of the thread that runs the
// event loop. Tcl gives the wait the time to the next of its timers; a file found ready is
// queued as one event, which calls the file's handler when Tcl services it. Another thread's
// alert (Tcl_ThreadAlert) wakes the wait through an eventfd.
#include "toolkit/event_notifier.h"

#include "toolkit/entry_from_c.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <tcl.h>
#include <unistd.h>
#include <vector>

namespace tk {

namespace {

    struct FileHandler {
        int fd;
        int mask; // TCL_READABLE, TCL_WRITABLE, TCL_EXCEPTION
        Tcl_FileProc* proc;
        ClientData data;
        // What the last wait found and no event has handled yet: while it is not zero an event
        // for the file is queued.
        int ready;
    };

    // One for each thread that runs an event loop.
    struct ThreadNotifier {
        std::vector<FileHandler> handlers;
        std::vector<pollfd> polled;
        int alert_fd;
    };

    thread_local ThreadNotifier* this_thread = nullptr;

    struct FileEvent {
        Tcl_Event header;
        int fd;
    };

    // Tcl's notifier has no way to report a failure but ending the process, as Tcl's own does
    // when it cannot allocate.
    template<class Body> void or_panic(Body&& body)
    {
        guard_entry_from_c(body, [](char const* message) { Tcl_Panic("%s", message); });
    }

    FileHandler* handler_of(ThreadNotifier& notifier, int fd)
    {
        auto found = std::find_if(notifier.handlers.begin(), notifier.handlers.end(),
            [fd](FileHandler const& handler) { return handler.fd == fd; });
        return found == notifier.handlers.end() ? nullptr : &*found;
    }

    int handle_file_event(Tcl_Event* event, int flags)
    {
        if (!(flags & TCL_FILE_EVENTS))
            return 0; // not now: the event stays queued
        int fd = reinterpret_cast<FileEvent*>(event)->fd;
        FileHandler* handler = this_thread ? handler_of(*this_thread, fd) : nullptr;
        if (!handler)
            return 1; // its handler was deleted since
        int mask = handler->ready & handler->mask;
        handler->ready = 0;
        // The handler may create or delete handlers: nothing of the list is used after it.
        if (mask)
            handler->proc(handler->data, mask);
        return 1;
    }

    short poll_events(int mask)
    {
        return static_cast<short>((mask & TCL_READABLE ? POLLIN : 0)
            | (mask & TCL_WRITABLE ? POLLOUT : 0) | (mask & TCL_EXCEPTION ? POLLPRI : 0));
    }

    // As select() finds them: a file that hung up or failed is readable and writable, so that its
    // handler learns why from reading or writing. (A closed descriptor too, which would otherwise
    // end every wait at once, unreported.)
    int tcl_mask(short revents)
    {
        bool failed = revents & (POLLHUP | POLLERR | POLLNVAL);
        return (revents & POLLIN || failed ? TCL_READABLE : 0)
            | (revents & POLLOUT || failed ? TCL_WRITABLE : 0)
            | (revents & POLLPRI ? TCL_EXCEPTION : 0);
    }

    ClientData init_notifier()
    {
        auto* notifier = new ThreadNotifier { {}, {}, eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) };
        if (notifier->alert_fd < 0)
            Tcl_Panic("Tcl_InitNotifier: no eventfd for alerts");
        this_thread = notifier;
        return notifier;
    }

    void finalize_notifier(ClientData data)
    {
        auto* notifier = static_cast<ThreadNotifier*>(data);
        if (!notifier)
            return;
        close(notifier->alert_fd);
        if (this_thread == notifier)
            this_thread = nullptr;
        delete notifier;
    }

    void alert_notifier(ClientData data)
    {
        if (auto* notifier = static_cast<ThreadNotifier*>(data)) {
            std::uint64_t one = 1;
            // Full only after 2^64 - 1 alerts that no wait took: then it is readable anyway.
            [[maybe_unused]] auto written = write(notifier->alert_fd, &one, sizeof one);
        }
    }

    void create_file_handler(int fd, int mask, Tcl_FileProc* proc, ClientData data)
    {
        or_panic([&] {
            ThreadNotifier& notifier = *this_thread;
            if (FileHandler* handler = handler_of(notifier, fd)) {
                handler->mask = mask, handler->proc = proc, handler->data = data;
                return;
            }
            notifier.handlers.push_back({ fd, mask, proc, data, 0 });
            notifier.polled.reserve(notifier.handlers.size() + 1);
        });
    }

    void delete_file_handler(int fd)
    {
        if (!this_thread)
            return;
        auto& handlers = this_thread->handlers;
        std::erase_if(handlers, [fd](FileHandler const& handler) { return handler.fd == fd; });
    }

    // Nothing to do: Tcl hands the wait the time until its next timer.
    void set_timer(Tcl_Time const*)
    { }

    void service_mode_hook(int)
    { }

    int wait_for_event(Tcl_Time const* limit)
    {
        ThreadNotifier& notifier = *this_thread;
        auto& polled = notifier.polled;
        polled.clear(); // keeps what create_file_handler reserved: no allocation here
        for (FileHandler const& handler : notifier.handlers)
            polled.push_back({ handler.fd, poll_events(handler.mask), 0 });
        polled.push_back({ notifier.alert_fd, POLLIN, 0 });
        timespec timeout {};
        if (limit) {
            timeout.tv_sec = std::max<long long>(limit->sec, 0);
            timeout.tv_nsec = std::clamp<long long>(limit->usec, 0, 999'999) * 1000;
        }
        int found = ppoll(polled.data(), polled.size(), limit ? &timeout : nullptr, nullptr);
        if (found < 0)
            return errno == EINTR ? 0 : -1;
        if (polled.back().revents) {
            std::uint64_t alerts;
            [[maybe_unused]] auto taken = read(notifier.alert_fd, &alerts, sizeof alerts);
        }
        for (std::size_t i = 0; i + 1 < polled.size(); ++i) {
            FileHandler& handler = notifier.handlers[i];
            int mask = tcl_mask(polled[i].revents) & handler.mask;
            if (!mask)
                continue;
            if (!handler.ready) {
                // Tcl frees the event with Tcl_Free once it is handled.
                auto* event
                    = static_cast<FileEvent*>(static_cast<void*>(Tcl_Alloc(sizeof(FileEvent))));
                event->header.proc = handle_file_event;
                event->header.nextPtr = nullptr;
                event->fd = handler.fd;
                Tcl_QueueEvent(&event->header, TCL_QUEUE_TAIL);
            }
            handler.ready = mask;
        }
        return 0;
    }

    Tcl_NotifierProcs one_thread_notifier {
        set_timer,
        wait_for_event,
        create_file_handler,
        delete_file_handler,
        init_notifier,
        finalize_notifier,
        alert_notifier,
        service_mode_hook,
    };

}

void use_one_thread_notifier()
{
    Tcl_SetNotifier(&one_thread_notifier);
}

}
