#include "clock_window/refresh_delay.h"

#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

TEST(RefreshDelay, WaitsUntilJustAfterTheNextWholeSecond)
{
    struct Case {
        char const* name;
        nanoseconds into_second;
        nanoseconds wait;
    };
    Case const cases[] = {
        { "just before a second", 999ms, 1ms },
        { "a nanosecond before", 999'999'999ns, 1ns },
        { "on the second", 0ns, 1s },
        { "just after it", 1ms, 999ms },
        { "half way", 500ms, 500ms },
    };
    for (auto const& c : cases) {
        auto delay = clock_window::delay_to_next_second(c.into_second);
        EXPECT_EQ(delay, c.wait + clock_window::refresh_guard) << c.name;
        // The drawing then falls into the next second, never the one it was armed in.
        EXPECT_EQ(floor<seconds>(c.into_second + delay), 1s) << c.name;
    }
}

}
