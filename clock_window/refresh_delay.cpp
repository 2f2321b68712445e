/*
 * Times refreshes against the wall clock: one function computes the first wait, the other tests a
 * pending expiry.
 */
#include "clock_window/refresh_delay.h"

namespace clock_window {

std::chrono::nanoseconds delay_to_next_second(std::chrono::nanoseconds into_second)
{
    // 300 ms into a second, this gives 702 ms.
    return std::chrono::seconds(1) - into_second + refresh_guard;
}

bool refresh_in_step(std::chrono::nanoseconds into_second, std::chrono::nanoseconds until_refresh)
{
    auto after_its_second = (into_second + until_refresh) % std::chrono::seconds(1);
    // An expiry just before a second leaves a remainder near 999 ms, so it counts as out of step.
    return abs(after_its_second - refresh_guard) <= refresh_tolerance;
}

}
