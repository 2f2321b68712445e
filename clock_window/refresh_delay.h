#pragma once

#include <chrono>

namespace clock_window {

// How long the drawing lags behind the wall clock's whole second at the most; it is never
// drawn before it.
inline constexpr std::chrono::milliseconds refresh_guard { 2 };

// The wait from `now` until `refresh_guard` after the next whole second of the wall clock:
// refreshing then puts each new minute on the screen as it begins. A `now` on a whole second
// waits for the next one.
std::chrono::nanoseconds delay_to_next_second(std::chrono::system_clock::time_point now);

}
