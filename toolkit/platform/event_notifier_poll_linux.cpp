// Linux: Tcl's notifier interface (Tcl_SetNotifier) on one ppoll of the thread that runs the
// event loop. Tcl gives the wait the time to the next of its timers; a file found ready is
// queued as one event, which calls the file's handler when Tcl services it. Another thread's
// alert (Tcl_ThreadAlert) wakes the wait through an eventfd.
//
// Tcl calls each procedure below on the thread whose notifier it is (the one that runs that
// thread's event loop), except alert_notifier, which any thread may call. Each is an entry from
// C: whatever it throws ends the process through Tcl_Panic, as Tcl's own notifier does when it
// cannot go on, and a broken rule of Tcl's interface is checked in the debug build
// (TK_API_CHECK, toolkit/api_check.h).
#include "toolkit/event_notifier.h"

#include "toolkit/api_check.h"
#include "toolkit/entry_from_c.h"

#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <tk.h>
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

    constexpr int every_file_mask = TCL_READABLE | TCL_WRITABLE | TCL_EXCEPTION;

    // Tcl's notifier has no way to report a failure but ending the process, as Tcl's own does
    // when it cannot allocate.
    template<class Body> void or_panic(Body&& body)
    {
        guard_entry_from_c(body, [](char const* message) { Tcl_Panic("%s", message); });
    }

    ThreadNotifier& notifier_of_this_thread()
    {
        TK_API_CHECK(this_thread,
            "the thread's notifier is this one: use_one_thread_notifier came before Tcl made "
            "the thread's notifier (Tcl_FindExecutable, Tcl_CreateInterp)");
        return *this_thread;
    }

    FileHandler* handler_of(ThreadNotifier& notifier, int fd)
    {
        auto found = std::find_if(notifier.handlers.begin(), notifier.handlers.end(),
            [fd](FileHandler const& handler) { return handler.fd == fd; });
        return found == notifier.handlers.end() ? nullptr : &*found;
    }

    // The event a wait queued for a file found ready (Tcl_EventProc). Results: 0 when `flags`
    // leave out file events (the event stays queued), 1 otherwise (Tcl frees it). Side effects:
    // calls the file's handler with what was found, unless the handler was deleted or changed
    // to want none of it since.
    int handle_file_event(Tcl_Event* event, int flags)
    {
        if (!(flags & TCL_FILE_EVENTS))
            return 0;
        int fd = reinterpret_cast<FileEvent*>(event)->fd;
        FileHandler* handler = this_thread ? handler_of(*this_thread, fd) : nullptr;
        if (!handler)
            return 1;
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

    // Tcl_InitNotifier: called by Tcl once for each thread, before anything else of the
    // notifier on it. Results: the thread's notifier, which Tcl hands back to
    // finalize_notifier and alert_notifier. Side effects: opens the eventfd that alerts write
    // to; without one, or without memory for the notifier, ends the process (Tcl_Panic).
    ClientData init_notifier()
    {
        TK_API_CHECK(!this_thread, "Tcl makes one notifier for each thread");
        ThreadNotifier* notifier = nullptr;
        or_panic([&] { notifier = new ThreadNotifier { {}, {}, -1 }; });
        notifier->alert_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (notifier->alert_fd < 0)
            Tcl_Panic("Tcl_InitNotifier: no eventfd for alerts: %s", std::strerror(errno));
        this_thread = notifier;
        return notifier;
    }

    // Tcl_FinalizeNotifier: called by Tcl when the thread ends its use of Tcl, with what
    // init_notifier gave (or null where Tcl made none). Results: none. Side effects: closes the
    // eventfd and frees the notifier with its handlers; events it queued that Tcl still holds
    // find no handler and do nothing.
    void finalize_notifier(ClientData data)
    {
        auto* notifier = static_cast<ThreadNotifier*>(data);
        if (!notifier)
            return;
        TK_API_CHECK(notifier == this_thread, "a thread finalises its own notifier");
        close(notifier->alert_fd);
        if (this_thread == notifier)
            this_thread = nullptr;
        delete notifier;
    }

    // Tcl_AlertNotifier: called from any thread (Tcl_ThreadAlert) with the notifier of the
    // thread to wake, never after that notifier was finalised. Results: none. Side effects:
    // the thread's current or next wait returns at once.
    void alert_notifier(ClientData data)
    {
        TK_API_CHECK(data, "Tcl alerts a thread that has a notifier");
        if (auto* notifier = static_cast<ThreadNotifier*>(data)) {
            std::uint64_t one = 1;
            // Full only after 2^64 - 1 alerts that no wait took: then it is readable anyway.
            [[maybe_unused]] auto written = write(notifier->alert_fd, &one, sizeof one);
        }
    }

    // Tcl_CreateFileHandler: `proc` is to be called with `data` and what was found whenever a
    // wait finds `fd` ready for any of `mask`. Results: none. Side effects: replaces the
    // mask, procedure and data of a handler the file has already.
    void create_file_handler(int fd, int mask, Tcl_FileProc* proc, ClientData data)
    {
        TK_API_CHECK(fd >= 0 && proc, "a file handler has a descriptor and a procedure");
        TK_API_CHECK((mask & ~every_file_mask) == 0,
            "a file handler's mask holds only TCL_READABLE, TCL_WRITABLE and TCL_EXCEPTION");
        or_panic([&] {
            ThreadNotifier& notifier = notifier_of_this_thread();
            if (FileHandler* handler = handler_of(notifier, fd)) {
                handler->mask = mask, handler->proc = proc, handler->data = data;
                return;
            }
            notifier.handlers.push_back({ fd, mask, proc, data, 0 });
            notifier.polled.reserve(notifier.handlers.size() + 1);
        });
    }

    // Tcl_DeleteFileHandler: no wait looks at `fd` any more, and an event queued for it calls
    // nothing. Results: none. Side effects: none for a file without a handler, nor on a
    // thread whose notifier is finalised.
    void delete_file_handler(int fd)
    {
        if (!this_thread)
            return;
        auto& handlers = this_thread->handlers;
        std::erase_if(handlers, [fd](FileHandler const& handler) { return handler.fd == fd; });
    }

    // Tcl_SetTimer: what Tcl asks for when the time to its next timer changes outside a wait.
    // Ignored: this notifier waits only inside Tcl_DoOneEvent, which hands every wait the time
    // to the next timer anyway.
    void set_timer(Tcl_Time const*)
    { }

    // Tcl_ServiceModeHook: Tcl's service mode changed to `mode`. Ignored: nothing waits but the
    // event loop.
    void service_mode_hook([[maybe_unused]] int mode)
    {
        TK_API_CHECK(mode == TCL_SERVICE_NONE || mode == TCL_SERVICE_ALL,
            "Tcl's service mode is TCL_SERVICE_NONE or TCL_SERVICE_ALL");
    }

    [[noreturn]] void wait_failed(std::size_t files)
    {
        // EINVAL: more files than the limit of open files allows (RLIMIT_NOFILE, lowered under
        // the running process); ENOMEM: no kernel memory for the wait.
        Tcl_Panic("Tcl_WaitForEvent: the wait for events on %zu files failed (ppoll: %s)", files,
            std::strerror(errno));
    }

    // Tcl_WaitForEvent: called by Tcl_DoOneEvent on the thread's event loop, with the time to
    // wait at most (null: until something happens; zero: not at all). Results: 0 once a file
    // was found ready, the time passed, another thread alerted or a signal came. (Never -1,
    // which tells Tcl_DoOneEvent that nothing can ever come: an alert can.) Side effects: queues
    // one event for each file found ready that has none queued yet; takes the alerts. A wait
    // that fails for any reason but a signal ends the process (Tcl_Panic) with the reason:
    // returning at once it would have the event loop spin.
    int wait_for_event(Tcl_Time const* limit)
    {
        TK_API_CHECK(!limit || (limit->sec >= 0 && limit->usec >= 0 && limit->usec < 1'000'000),
            "Tcl waits for no time below zero, in whole seconds and microseconds");
        or_panic([&] {
            ThreadNotifier& notifier = notifier_of_this_thread();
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
            if (found < 0) {
                if (errno != EINTR)
                    wait_failed(polled.size());
                return;
            }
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
                    auto* event = static_cast<FileEvent*>(
                        static_cast<void*>(Tcl_Alloc(sizeof(FileEvent))));
                    event->header.proc = handle_file_event;
                    event->header.nextPtr = nullptr;
                    event->fd = handler.fd;
                    Tcl_QueueEvent(&event->header, TCL_QUEUE_TAIL);
                }
                handler.ready = mask;
            }
        });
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

    // Handles every event Tk's own way (Tk's event source for the display flushes and reads
    // the connection before and after each wait) until none is left, without waiting: what
    // Xlib read comes to Tk, and what was drawn goes to the X server. Stops, as Tk_MainLoop
    // does, once no main window is left: nothing of the program may run after that.
    void handle_everything_pending()
    {
        while (Tk_GetNumMainWindows() > 0 && Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) { }
    }

}

void use_one_thread_notifier()
{
    Tcl_SetNotifier(&one_thread_notifier);
}

void run_main_loop(Tcl_Interp* interp)
{
    // The window may be gone already, closed while the start handled its events: then, as
    // Tk_MainLoop, nothing to do.
    if (Tk_GetNumMainWindows() == 0)
        return;
    Tk_Window main_window = Tk_MainWindow(interp);
    if (!main_window) {
        Tk_MainLoop(); // the main windows are another interpreter's
        return;
    }
    // Tk closes its display only when Tcl is finalised: it stays open while a main window is.
    Display* display = Tk_Display(main_window);
    // Every request up to this one was sent.
    unsigned long sent_before = 0;
    while (Tk_GetNumMainWindows() > 0) {
        // Window events that Tk took from the connection when it became readable, one by
        // one as Tcl_DoOneEvent would.
        if (Tcl_ServiceEvent(TCL_WINDOW_EVENTS))
            continue;
        if (QLength(display) > 0 || XNextRequest(display) != sent_before) {
            handle_everything_pending();
            if (Tk_GetNumMainWindows() > 0)
                sent_before = XNextRequest(display);
            continue;
        }
        // Nothing for Tk: its event source neither flushes nor reads, and the wait watches the
        // connection with every other file.
        Tcl_DoOneEvent(TCL_ALL_EVENTS & ~TCL_WINDOW_EVENTS);
    }
}

}
