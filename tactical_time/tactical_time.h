#pragma once

// German tactical time: a date-time group such as 140905marZ25 (day, hour and minute, month,
// zone letter, year), computed in plain UTC arithmetic with a fixed offset per zone.

#include <chrono>
#include <string>
#include <string_view>

namespace tactical_time {

// The fixed offset of a zone letter: "A" one hour, "B" two hours, anything else (so "Z") none.
std::chrono::hours zone_offset(std::string_view zone_letter);

// The system's wall clock, read in whole seconds and the nanoseconds since the last of them.
// Whole seconds reach every date the system clock can hold, where system_clock's 64 bits of
// nanoseconds end in 2262.
struct WallClockReading {
    std::chrono::sys_seconds second;
    std::chrono::nanoseconds into_second;
};
WallClockReading read_wall_clock();

struct Segments {
    std::string tag; // day of the month, two digits
    std::string std_min; // hour and minute, four digits
    std::string month_str; // abbreviated month name ("%b"), lower case
    std::string zone_str; // the zone letter as given
    std::string year_str; // year modulo 100, two digits
    std::string full_text; // all five, joined in this order
};

// The segments of `instant` shifted by `offset`, with calendar arithmetic of its own: no time
// zone of the C library (nor the TZ it reads) has any say. Years from -32767 to 32767.
Segments segments_at(
    std::chrono::sys_seconds instant, std::string_view zone_letter, std::chrono::hours offset);

}
