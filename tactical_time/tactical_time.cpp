/*
 * Turns an instant into the pieces of a date-time group and their joined text. The clock reading,
 * the offset lookup and the formatting do not call one another: segments_at takes instant, letter
 * and offset as given, without checking that letter and offset agree.
 */
#include "tactical_time/tactical_time.h"

#include <cctype>
#include <ctime>

namespace tactical_time {

using namespace std::chrono;

hours zone_offset(std::string_view zone_letter)
{
    if (zone_letter == "A")
        return hours(1);
    if (zone_letter == "B")
        return hours(2);
    return hours(0);
}

WallClockReading read_wall_clock()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return { sys_seconds(seconds(now.tv_sec)), nanoseconds(now.tv_nsec) };
}

// `number` from 0 to 99 in two digits.
static std::string two_digits(unsigned number)
{
    return { static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10) };
}

// The abbreviated name of `month` as strftime's "%b" gives it in the process's locale. The
// conversion reads only the month of the fields; no time zone is looked at.
static std::string abbreviated_month_name(month month)
{
    std::tm fields {};
    // tm_mon counts from 0, chrono's months from 1: March, 3, becomes 2.
    fields.tm_mon = static_cast<int>(unsigned(month)) - 1;
    char name[64];
    std::size_t length = std::strftime(name, sizeof name, "%b", &fields);
    return std::string(name, length);
}

Segments segments_at(sys_seconds instant, std::string_view zone_letter, hours offset)
{
    // Shifted before the split, so the date rolls over too: 2025-12-31 23:30 plus one hour gives
    // 010030janA26.
    sys_seconds jetzt = instant + offset;
    // Rounds down even before 1970, keeping the time of day non-negative for two_digits.
    sys_days day = floor<days>(jetzt);
    year_month_day date(day);
    hh_mm_ss time(jetzt - day);

    std::string monat = abbreviated_month_name(date.month());
    for (char& c : monat)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    Segments segments;
    segments.tag = two_digits(unsigned(date.day()));
    segments.std_min = two_digits(static_cast<unsigned>(time.hours().count()))
        + two_digits(static_cast<unsigned>(time.minutes().count()));
    segments.month_str = monat;
    segments.zone_str = std::string(zone_letter);
    // The remainder keeps the year's sign: -1 gives -1, then 99; 2026 gives 26, 126, then 26.
    segments.year_str = two_digits(static_cast<unsigned>((int(date.year()) % 100 + 100) % 100));
    segments.full_text = segments.tag + segments.std_min + segments.month_str + segments.zone_str
        + segments.year_str;
    return segments;
}

}
