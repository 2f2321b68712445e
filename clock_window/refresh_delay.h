#pragma once

#include <chrono>

namespace clock_window {

// How long after the wall clock's whole second the drawing comes at the least: it is never
// drawn before the second it shows, also when the timer fires a little early.
inline constexpr std::chrono::milliseconds refresh_guard { 2 };
// How far a refresh may stray from `refresh_guard` after the second and still count as in
// step with the wall clock: it comes 1 to 3 ms after the second.
inline constexpr std::chrono::milliseconds refresh_tolerance { 1 };
// The refresh repeats on the monotonic clock at this period.
inline constexpr std::chrono::seconds refresh_period { 1 };

// The wait from a moment `into_second` past a whole second of the wall clock until
// `refresh_guard` after the next one: refreshing then puts each new minute on the screen as it
// begins. A moment on a whole second waits for the next one.
std::chrono::nanoseconds delay_to_next_second(std::chrono::nanoseconds into_second);

// Whether a refresh due `until_refresh` from a moment `into_second` past a whole second of the
// wall clock comes `refresh_guard` after a whole second, give or take `refresh_tolerance`. The
// monotonic clock and the wall clock run at one rate (NTP's slewing moves both), so a refresh
// once in step stays so until the wall clock is stepped: set by NTP or by hand, or moved on by
// the time a suspended machine slept.
bool refresh_in_step(std::chrono::nanoseconds into_second, std::chrono::nanoseconds until_refresh);

}
