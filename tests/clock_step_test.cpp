// The face keeps up when the wall clock is stepped, back or forward, while the clock runs. The
// test process runs with the fake clock library preloaded: writing a number of seconds to the
// file it names steps this process's wall clock by that much.

#include "support/clock_fixture.h"
#include "tactical_time/tactical_time.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <thread>

using namespace std::chrono;

namespace {

void step_wall_clock_to(seconds shift)
{
    char const* path = std::getenv("FAKE_CLOCK_SHIFT_FILE");
    ASSERT_NE(path, nullptr) << "run with the fake clock preloaded";
    std::ofstream(path, std::ios::trunc) << shift.count() << '\n';
    // The library reads the file afresh every 5 ms: after this, every clock read is stepped.
    std::this_thread::sleep_for(milliseconds(20));
}

class ClockStep : public ClockFixture {
protected:
    void SetUp() override { step_wall_clock_to(seconds(0)); }
    void TearDown() override { step_wall_clock_to(seconds(0)); }

    std::string expected_line(system_clock::time_point instant)
    {
        return tactical_time::segments_at(instant, "B", hours(2)).full_text;
    }

    // Runs the real, blocking event loop until the face shows the time of the (shifted) wall
    // clock, for at most `timeout` of real time. A helper thread wakes the loop now and then so
    // that it can look at the face and the time; that cannot make any timer fire early.
    bool face_catches_up_within(milliseconds timeout)
    {
        std::atomic<bool> done { false };
        Tcl_ThreadId loop_thread = Tcl_GetCurrentThread();
        std::thread waker([&] {
            while (!done) {
                std::this_thread::sleep_for(milliseconds(50));
                // An event that does nothing, so that the waiting call returns.
                auto* wake = static_cast<Tcl_Event*>(ckalloc(sizeof(Tcl_Event)));
                wake->proc = [](Tcl_Event*, int) { return 1; };
                Tcl_ThreadQueueEvent(loop_thread, wake, TCL_QUEUE_TAIL);
                Tcl_ThreadAlert(loop_thread);
            }
        });
        auto deadline = steady_clock::now() + timeout;
        bool caught_up = false;
        while (!caught_up && steady_clock::now() < deadline) {
            Tcl_DoOneEvent(TCL_ALL_EVENTS);
            auto now = system_clock::now();
            caught_up = face_text() == expected_line(now)
                || face_text() == expected_line(now - milliseconds(1100));
        }
        done = true;
        waker.join();
        return caught_up;
    }
};

TEST_F(ClockStep, FaceFollowsTheWallClockBackAndForward)
{
    choose_zone("B");
    ASSERT_TRUE(face_catches_up_within(milliseconds(2000))) << face_text();

    std::string before = face_text();
    step_wall_clock_to(-minutes(80));
    EXPECT_TRUE(face_catches_up_within(milliseconds(2000)))
        << "80 minutes back: " << before << " still shows " << face_text();
    EXPECT_NE(face_text(), before);

    step_wall_clock_to(-minutes(80) + hours(24));
    EXPECT_TRUE(face_catches_up_within(milliseconds(2000)))
        << "a day forward: shows " << face_text();
    EXPECT_TRUE(app->refresh_timer.is_pending());
}

}
