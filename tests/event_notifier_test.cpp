// The event loop waits for its events on its own thread: files, Tcl's timers, and an alert
// from another thread, each handled once it is due, never before.
#include "support/loop_waits.h"
#include "toolkit/api_check.h"
#include "toolkit/event_notifier.h"
#include "toolkit/interp.h"
#include "toolkit/monotonic_timer.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <tcl.h>
#include <thread>
#include <unistd.h>
// After gtest's headers, which use names that Xlib's define as macros (None).
#include <X11/Xlib.h>
#include <tk.h>

using namespace std::chrono;

// Reads of a socket that found nothing: the X connection is the only socket the tests read
// through recvmsg (Xlib's, through libxcb). The executable exports this recvmsg, which takes
// the place of the C library's for every library.
std::atomic<int> empty_socket_reads { 0 };

extern "C" ssize_t recvmsg(int socket, msghdr* message, int flags)
{
    using Recvmsg = ssize_t (*)(int, msghdr*, int);
    static auto const real = reinterpret_cast<Recvmsg>(dlsym(RTLD_NEXT, "recvmsg"));
    ssize_t got = real(socket, message, flags);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        ++empty_socket_reads;
    return got;
}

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

// Woken only when a timer is due: a wait for a timer 150 ms, 400 ms or 1.25 s on sleeps until
// then in one or a few waits, however the time to it is split into seconds and smaller units,
// where a unit taken for a smaller one wakes the loop hundreds of times. Each wake-up costs at
// least the scheduling of the thread, so a busy machine lowers the count of a loop that wakes
// too often, but never to a few.
TEST_F(EventNotifier, SleepsUntilATimerIsDue)
{
    handle_ready();
    for (int delay : { 150, 400, 1250 }) {
        LoopWaits waits;
        auto start = steady_clock::now();
        interp.eval({ "after", delay, tk::Obj::list({ "set", "done", 1 }) });
        interp.eval({ "vwait", "done" });
        EXPECT_GE(steady_clock::now() - start, milliseconds(delay));
        EXPECT_LE(waits.count(), 3) << "the loop woke up before a timer " << delay << " ms on";
    }
}

// With no timer, the loop sleeps until a file is ready: at the selection screen nothing else
// happens, and waking without cause would take all of a core.
TEST_F(EventNotifier, SleepsWithoutATimerUntilAFileIsReady)
{
    handle_ready();
    EXPECT_LE(waits_without_a_timer(milliseconds(300)), 2);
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

// Tcl's notifier interface can say nothing but "wait again" (0) or "nothing can ever come" (-1),
// and the event loop would spin on either: a wait that fails ends the process with the reason.
TEST_F(EventNotifier, AWaitThatFailsEndsTheProcessWithItsReason)
{
    auto wait_on_too_many_files = [] {
        // Fewer files than it waits for (the X connection and the alert): ppoll refuses.
        rlimit one_file {};
        one_file.rlim_cur = one_file.rlim_max = 1;
        setrlimit(RLIMIT_NOFILE, &one_file);
        // Not the window events: Tk would flush the X connection this child shares with the
        // test (with Tk 9.0 a request to close a font the test closed), and the X server's
        // error would end the child first.
        for (int pass = 0; pass < 3; ++pass)
            Tcl_DoOneEvent(TCL_FILE_EVENTS | TCL_TIMER_EVENTS | TCL_DONT_WAIT);
        std::exit(0);
    };
    EXPECT_DEATH(wait_on_too_many_files(),
        "Tcl_WaitForEvent: the wait for events on [0-9]+ files failed \\(ppoll: Invalid argument\\)");
}

// Between events the main loop reads nothing from the X connection, and what the connection
// brings is still handled as it comes: a timer ticking every 20 ms, and a resize asked for
// half way through, whose configure notification the server sends back.
TEST_F(EventNotifier, TheMainLoopReadsTheXConnectionOnlyWhenItHoldsSomething)
{
    interp.eval({ "wm", "geometry", ".", "200x100" });
    interp.process_pending_events();
    struct Run {
        int ticks = 0;
        int configured_at = 0;
        int empty_reads_at_rest = -1;
    } run;
    Tk_CreateEventHandler(
        Tk_MainWindow(interp.raw()), StructureNotifyMask,
        [](ClientData data, XEvent* event) {
            auto& run = *static_cast<Run*>(data);
            if (event->type == ConfigureNotify && event->xconfigure.width == 300 && !run.configured_at)
                run.configured_at = run.ticks;
        },
        &run);
    int empty_reads_before = 0;
    tk::MonotonicTimer timer(interp, [&] {
        ++run.ticks;
        if (run.ticks == 5)
            empty_reads_before = empty_socket_reads;
        if (run.ticks == 25) {
            run.empty_reads_at_rest = empty_socket_reads - empty_reads_before;
            interp.eval({ "wm", "geometry", ".", "300x100" });
        }
        // Long enough for a busy machine; the loop ends either way.
        if ((run.configured_at && run.ticks >= run.configured_at + 2) || run.ticks == 500)
            interp.eval({ "destroy", "." });
    });
    timer.arm(milliseconds(20), milliseconds(20));
    tk::run_main_loop(interp.raw());
    EXPECT_EQ(run.empty_reads_at_rest, 0) << "reads of the X connection that found nothing";
    EXPECT_GT(run.configured_at, 0) << "the configure notification was not handled";
    EXPECT_LT(run.ticks, 500);
}

// A window closed while the start still handled its events leaves the main loop nothing to do,
// as Tk_MainLoop.
TEST_F(EventNotifier, TheMainLoopEndsAtOnceWithNoMainWindowLeft)
{
    interp.eval({ "destroy", "." });
    tk::run_main_loop(interp.raw());
    EXPECT_EQ(Tk_GetNumMainWindows(), 0);
}

// The builds made to find faults check the rules of Tcl's notifier interface where Tcl's own
// notifier takes them on trust.
TEST_F(EventNotifier, ABrokenRuleOfTheInterfaceEndsTheDebugBuild)
{
    if (!tk::api_checks_active)
        GTEST_SKIP() << "a build without the debug checks";
    Pipe pipe;
    EXPECT_DEATH(Tcl_CreateFileHandler(pipe.ends[0], 0x100, Calls::on_file, nullptr),
        "a file handler's mask holds only TCL_READABLE, TCL_WRITABLE and TCL_EXCEPTION");
}

TEST_F(EventNotifier, ATimerWithAPeriodExpiresOnItsGridUntilArmedAgain)
{
    int expiries = 0;
    tk::MonotonicTimer timer(interp, [&] { ++expiries; });
    EXPECT_FALSE(timer.until_next_expiry()) << "not armed";
    timer.arm(milliseconds(30), milliseconds(40));
    auto armed = steady_clock::now();
    EXPECT_LE(*timer.until_next_expiry(), milliseconds(30));
    ASSERT_TRUE(wait_until([&] { return expiries >= 3; })) << "expiries: " << expiries;
    // The third expiry is due 110 ms after arming, and the next one 40 ms after that.
    EXPECT_GE(steady_clock::now() - armed, milliseconds(110));
    auto next = duration_cast<nanoseconds>(armed + milliseconds(150) - steady_clock::now());
    auto until_next = *timer.until_next_expiry();
    EXPECT_NEAR(until_next.count(), (next % milliseconds(40)).count(), 5'000'000);

    timer.arm(milliseconds(10));
    ASSERT_TRUE(wait_until([&] { return expiries >= 4; }));
    EXPECT_FALSE(timer.until_next_expiry()) << "a timer without a period expires once";
}

}
