#include "clock_window/refresh_delay.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

TEST(RefreshDelay, WaitsUntilJustAfterTheNextWholeSecond)
{
    auto const second = sys_days(2025y / March / 14) + 9h + 5min + 59s;
    struct Case {
        char const* name;
        system_clock::time_point now;
        nanoseconds wait;
    };
    Case const cases[] = {
        { "just before a second", second - 1ms, 1ms },
        { "a nanosecond before", second - 1ns, 1ns },
        { "on the second", second, 1s },
        { "just after it", second + 1ms, 999ms },
        { "half way", second + 500ms, 500ms },
        { "before the epoch", sys_days(1969y / December / 31) + 23h + 59min + 59s + 250ms, 750ms },
    };
    for (auto const& c : cases) {
        EXPECT_EQ(clock_window::delay_to_next_second(c.now), c.wait + clock_window::refresh_guard)
            << c.name;
        // The drawing then falls into the next second, never the one it was armed in.
        auto drawn = c.now + clock_window::delay_to_next_second(c.now);
        EXPECT_EQ(floor<seconds>(drawn), floor<seconds>(c.now) + 1s) << c.name;
    }
}

}
