#pragma once

// How often the event loop of this thread waits for events, whatever the notifier waits with:
// before each wait Tcl asks every event source to get ready (Tcl_DoOneEvent calls its setup
// procedure), so each call below is one wait, and every wait after the first is a wake-up.

#include <array>
#include <chrono>
#include <gtest/gtest.h>
#include <tcl.h>
#include <thread>
#include <unistd.h>

class LoopWaits {
public:
    LoopWaits() { Tcl_CreateEventSource(setup, check, this); }
    ~LoopWaits() { Tcl_DeleteEventSource(setup, check, this); }
    LoopWaits(LoopWaits const&) = delete;
    LoopWaits& operator=(LoopWaits const&) = delete;

    int count() const { return m_count; }

private:
    static void setup(ClientData data, int) { ++static_cast<LoopWaits*>(data)->m_count; }
    static void check(ClientData, int) { }

    int m_count = 0;
};

// Runs the event loop of this thread with no timer of its own for `period`, after which another
// thread writes to a pipe that the loop watches: gives how often the loop waited meanwhile.
inline int waits_without_a_timer(std::chrono::milliseconds period)
{
    std::array<int, 2> pipe_ends {};
    EXPECT_EQ(pipe(pipe_ends.data()), 0);
    bool woken = false;
    Tcl_CreateFileHandler(
        pipe_ends[0], TCL_READABLE, [](ClientData data, int) { *static_cast<bool*>(data) = true; },
        &woken);
    std::thread waker([&] {
        std::this_thread::sleep_for(period);
        EXPECT_EQ(write(pipe_ends[1], "x", 1), 1);
    });
    LoopWaits waits;
    while (!woken)
        Tcl_DoOneEvent(TCL_ALL_EVENTS);
    int const count = waits.count();
    waker.join();
    Tcl_DeleteFileHandler(pipe_ends[0]);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    return count;
}
