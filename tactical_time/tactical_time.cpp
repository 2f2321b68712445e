#include "tactical_time/tactical_time.h"

#include <cctype>
#include <ctime>

namespace tactical_time {

std::chrono::hours zone_offset(std::string_view zone_letter)
{
    if (zone_letter == "A")
        return std::chrono::hours(1);
    if (zone_letter == "B")
        return std::chrono::hours(2);
    return std::chrono::hours(0);
}

static std::string format(std::tm const& fields, char const* conversion)
{
    char buffer[64];
    size_t length = std::strftime(buffer, sizeof buffer, conversion, &fields);
    return std::string(buffer, length);
}

Segments segments_at(std::chrono::system_clock::time_point instant, std::string_view zone_letter,
    std::chrono::hours offset)
{
    auto jetzt = std::chrono::floor<std::chrono::seconds>(instant + offset);
    std::time_t seconds = std::chrono::system_clock::to_time_t(jetzt);
    std::tm fields {};
    gmtime_r(&seconds, &fields);

    std::string monat = format(fields, "%b");
    for (char& c : monat)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    Segments segments;
    segments.tag = format(fields, "%d");
    segments.std_min = format(fields, "%H%M");
    segments.month_str = monat;
    segments.zone_str = std::string(zone_letter);
    segments.year_str = format(fields, "%y");
    segments.full_text = segments.tag + segments.std_min + segments.month_str + segments.zone_str
        + segments.year_str;
    return segments;
}

Segments segments_now(std::string_view zone_letter, std::chrono::hours offset)
{
    return segments_at(std::chrono::system_clock::now(), zone_letter, offset);
}

}
