#pragma once

// German tactical time: a date-time group such as 140905marZ25 (day, hour and minute, month,
// zone letter, year), computed in plain UTC arithmetic with a fixed offset per zone.

#include <chrono>
#include <string>
#include <string_view>

namespace tactical_time {

// The fixed offset of a zone letter: "A" one hour, "B" two hours, anything else (so "Z") none.
std::chrono::hours zone_offset(std::string_view zone_letter);

struct Segments {
    std::string tag; // day of the month, two digits
    std::string std_min; // hour and minute, four digits
    std::string month_str; // abbreviated month name ("%b"), lower case
    std::string zone_str; // the zone letter as given
    std::string year_str; // year modulo 100, two digits
    std::string full_text; // all five, joined in this order
};

// The segments of `instant` shifted by `offset`. Seconds are dropped, never rounded.
Segments segments_at(std::chrono::system_clock::time_point instant, std::string_view zone_letter,
    std::chrono::hours offset);

// The segments of the current instant of the system clock.
Segments segments_now(std::string_view zone_letter, std::chrono::hours offset);

}
