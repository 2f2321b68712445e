/*
 * Checks the refresh timing with plain durations, so no clock is read: how long to wait from a
 * point within a second, and whether a refresh already armed still lands where it should.
 */
#include "clock_window/refresh_delay.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

// The expected wait is 1 s minus the time into the second, plus 2 ms: 999 ms gives 1 + 2 = 3 ms,
// and 0 gives a full 1002 ms rather than 2 ms.
TEST(RefreshDelay, WaitsUntilJustAfterTheNextWholeSecond)
{
    struct Case {
        char const* name;
        nanoseconds into_second;
        nanoseconds wait;
    };
    // The next whole second, and 2 ms after it.
    Case const cases[] = {
        { "just before a second", 999ms, 3ms },
        { "a nanosecond before", 999'999'999ns, 2'000'001ns },
        { "on the second", 0ns, 1002ms },
        { "just after it", 1ms, 1001ms },
        { "half way", 500ms, 502ms },
    };
    for (auto const& c : cases) {
        auto delay = clock_window::delay_to_next_second(c.into_second);
        EXPECT_EQ(delay, c.wait) << c.name;
        // The drawing then falls into the next second, never the one it was armed in.
        EXPECT_EQ(floor<seconds>(c.into_second + delay), 1s) << c.name;
    }
}

// The two durations of a case are added, and the sum must lie 1 to 3 ms past a whole second, both
// ends included. 40 ms + 962 ms = 1002 ms is in step; 302 ms + 1 s = 1302 ms is not.
TEST(RefreshDelay, ARefreshIsInStepOnlyJustAfterAWholeSecond)
{
    struct Case {
        char const* name;
        nanoseconds into_second;
        nanoseconds until_refresh;
        bool in_step;
    };
    Case const cases[] = {
        { "just after its refresh", 2'100us, 999'900us, true },
        { "late for its refresh", 40ms, 962ms, true },
        { "a resize between two refreshes", 500ms, 502ms, true },
        { "across the whole second", 999ms, 3ms, true },
        { "at the edge, early", 0ms, 1001ms, true },
        { "at the edge, late", 0ms, 1003ms, true },
        { "just too early", 0ms, 1000ms + 999'999ns, false },
        { "just too late", 0ms, 1003ms + 1ns, false },
        { "before the whole second", 0ms, 999'500us, false },
        { "the wall clock stepped back by 0.3 s", 302ms, 1s, false },
        { "stepped forward by half a second", 502ms, 1s, false },
        { "moved on by a suspend", 731'400us, 200ms, false },
    };
    for (auto const& c : cases)
        EXPECT_EQ(clock_window::refresh_in_step(c.into_second, c.until_refresh), c.in_step) << c.name;
}

}
