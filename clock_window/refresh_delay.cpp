/*
 * Computes the refresh wait: 300 ms into a second gives 702 ms.
 */
#include "clock_window/refresh_delay.h"

namespace clock_window {

std::chrono::nanoseconds delay_to_next_second(std::chrono::nanoseconds into_second)
{
    return std::chrono::seconds(1) - into_second + refresh_guard;
}

}
