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

}
