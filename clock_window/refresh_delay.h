#pragma once

#include <chrono>

namespace clock_window {

// How long after the wall clock's whole second the drawing comes at the least: it is never
// drawn before the second it shows, also when the timer fires a little early.
inline constexpr std::chrono::milliseconds refresh_guard { 2 };

// The wait from a moment `into_second` past a whole second of the wall clock until
// `refresh_guard` after the next one: refreshing then puts each new minute on the screen as it
// begins. A moment on a whole second waits for the next one.
std::chrono::nanoseconds delay_to_next_second(std::chrono::nanoseconds into_second);

}
