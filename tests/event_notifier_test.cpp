// The event loop waits for its events on its own thread: files, Tcl's timers, and an alert
// from another thread, each handled once it is due, never before.
#include "toolkit/interp.h"

#include <array>
#include <atomic>
#include <chrono>
#include <dirent.h>
#include <gtest/gtest.h>
#include <tcl.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono;

namespace {

int threads_of_this_process()
{
    int count = 0;
    DIR* tasks = opendir("/proc/self/task");
    while (dirent* entry = readdir(tasks))
        count += entry->d_name[0] != '.';
    closedir(tasks);
    return count;
}

struct Pipe {
    Pipe() { EXPECT_EQ(pipe(ends.data()), 0); }
    ~Pipe()
    {
        close(ends[0]);
        close(ends[1]);
    }
    std::array<int, 2> ends {};
};

class EventNotifier : public ::testing::Test {
protected:
    tk::Interp interp { "event_notifier_test", nullptr };

    // Handles what is ready now without waiting.
    void handle_ready()
    {
        while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) { }
    }

    // Waits for events until `done` says so, or for at most ten seconds.
    template<class Done> bool wait_until(Done&& done)
    {
        auto give_up = steady_clock::now() + seconds(10);
        Tcl_TimerToken guard = Tcl_CreateTimerHandler(
            10000, [](ClientData) {}, nullptr);
        while (!done() && steady_clock::now() < give_up)
            Tcl_DoOneEvent(TCL_ALL_EVENTS);
        Tcl_DeleteTimerHandler(guard);
        return done();
    }
};

struct Calls {
    int count = 0;
    int mask = 0;
    static void on_file(ClientData data, int mask)
    {
        auto& calls = *static_cast<Calls*>(data);
        ++calls.count;
        calls.mask |= mask;
    }
};

TEST_F(EventNotifier, RunsOnTheEventLoopsThreadAlone)
{
    interp.eval({ "update" });
    interp.eval({ "after", 20, tk::Obj::list({ "set", "done", 1 }) });
    interp.eval({ "vwait", "done" });
    EXPECT_EQ(threads_of_this_process(), 1);
}

TEST_F(EventNotifier, CallsAFileHandlerOnceTheFileIsReady)
{
    Pipe pipe;
    Calls reads, writes;
    Tcl_CreateFileHandler(pipe.ends[0], TCL_READABLE, Calls::on_file, &reads);
    // A pipe with room is writable whenever the loop looks: once is enough.
    Tcl_CreateFileHandler(pipe.ends[1], TCL_WRITABLE, Calls::on_file, &writes);
    Tcl_DoOneEvent(TCL_FILE_EVENTS | TCL_DONT_WAIT);
    Tcl_DeleteFileHandler(pipe.ends[1]);
    EXPECT_EQ(writes.count, 1);
    EXPECT_EQ(writes.mask, TCL_WRITABLE);
    handle_ready();
    EXPECT_EQ(reads.count, 0) << "an empty pipe is not readable";

    std::thread writer([&] {
        std::this_thread::sleep_for(milliseconds(50));
        EXPECT_EQ(write(pipe.ends[1], "x", 1), 1);
    });
    EXPECT_TRUE(wait_until([&] { return reads.count > 0; }));
    writer.join();
    EXPECT_EQ(reads.mask, TCL_READABLE);
    char byte;
    EXPECT_EQ(read(pipe.ends[0], &byte, 1), 1);
    int calls = reads.count;
    handle_ready();
    EXPECT_EQ(reads.count, calls) << "called again after the pipe was emptied";
    Tcl_DeleteFileHandler(pipe.ends[0]);
}

TEST_F(EventNotifier, ADeletedHandlerIsNotCalledForWhatWasReadyBefore)
{
    Pipe pipe;
    Calls reads;
    Tcl_CreateFileHandler(pipe.ends[0], TCL_READABLE, Calls::on_file, &reads);
    EXPECT_EQ(write(pipe.ends[1], "x", 1), 1);
    // Found ready and queued, not handled yet.
    Tcl_DoOneEvent(TCL_WINDOW_EVENTS | TCL_DONT_WAIT);
    Tcl_DeleteFileHandler(pipe.ends[0]);
    handle_ready();
    EXPECT_EQ(reads.count, 0);
}

TEST_F(EventNotifier, WaitsForTclsTimersWithoutWakingEarly)
{
    auto start = steady_clock::now();
    interp.eval({ "after", 150, tk::Obj::list({ "set", "done", 1 }) });
    interp.eval({ "vwait", "done" });
    EXPECT_GE(steady_clock::now() - start, milliseconds(150));
}

TEST_F(EventNotifier, WakesForAnEventThatAnotherThreadQueues)
{
    static std::atomic<bool> handled;
    handled = false;
    Tcl_ThreadId loop = Tcl_GetCurrentThread();
    std::thread other([loop] {
        std::this_thread::sleep_for(milliseconds(50));
        auto* event = static_cast<Tcl_Event*>(static_cast<void*>(Tcl_Alloc(sizeof(Tcl_Event))));
        event->proc = [](Tcl_Event*, int) {
            handled = true;
            return 1;
        };
        Tcl_ThreadQueueEvent(loop, event, TCL_QUEUE_TAIL);
        Tcl_ThreadAlert(loop);
    });
    // Without the alert the loop would sleep until its guard timer, ten seconds on.
    auto start = steady_clock::now();
    EXPECT_TRUE(wait_until([] { return handled.load(); }));
    other.join();
    EXPECT_LT(steady_clock::now() - start, seconds(5));
}

}
