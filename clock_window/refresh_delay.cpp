#include "clock_window/refresh_delay.h"

namespace clock_window {

std::chrono::nanoseconds delay_to_next_second(std::chrono::system_clock::time_point now)
{
    auto next_second = std::chrono::floor<std::chrono::seconds>(now) + std::chrono::seconds(1);
    return next_second - now + refresh_guard;
}

}
