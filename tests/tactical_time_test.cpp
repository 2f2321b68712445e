#include "tactical_time/tactical_time.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

using namespace std::chrono;

namespace {

sys_seconds utc(year_month_day date, hours h, minutes m, seconds s)
{
    return sys_days(date) + h + m + s;
}

TEST(ZoneOffset, FollowsTheZoneTable)
{
    EXPECT_EQ(tactical_time::zone_offset("A"), hours(1));
    EXPECT_EQ(tactical_time::zone_offset("B"), hours(2));
    EXPECT_EQ(tactical_time::zone_offset("Z"), hours(0));
    // Any other letter gets no offset.
    EXPECT_EQ(tactical_time::zone_offset("C"), hours(0));
    EXPECT_EQ(tactical_time::zone_offset("a"), hours(0));
    EXPECT_EQ(tactical_time::zone_offset(""), hours(0));
}

struct Example {
    sys_seconds instant;
    char const* zone;
    char const* line;
};

TEST(Segments, WorkedExamplesAndEdges)
{
    Example const examples[] = {
        { utc(2025y / March / 14, 9h, 5min, 42s), "Z", "140905marZ25" },
        { utc(2025y / March / 14, 9h, 5min, 42s), "A", "141005marA25" },
        { utc(2025y / March / 14, 9h, 5min, 42s), "B", "141105marB25" },
        // Crossing midnight moves day, month and year together.
        { utc(2024y / December / 31, 23h, 30min, 0s), "Z", "312330decZ24" },
        { utc(2024y / December / 31, 23h, 30min, 0s), "A", "010030janA25" },
        // Onto a leap day, and from the last day of February in a common year.
        { utc(2024y / February / 28, 22h, 15min, 0s), "B", "290015febB24" },
        { utc(2009y / February / 28, 23h, 59min, 59s), "A", "010059marA09" },
        // Years 00 to 09 keep their zero; the minute never rounds up.
        { utc(2000y / June / 1, 0h, 0min, 0s), "Z", "010000junZ00" },
        { utc(2023y / July / 9, 23h, 59min, 59s), "Z", "092359julZ23" },
        // A letter outside the table stands as passed, with no offset.
        { utc(2025y / March / 14, 9h, 5min, 42s), "Q", "140905marQ25" },
    };
    for (auto const& example : examples) {
        auto zone = example.zone;
        auto segments
            = tactical_time::segments_at(example.instant, zone, tactical_time::zone_offset(zone));
        EXPECT_EQ(segments.full_text, example.line) << zone;
    }
}

TEST(Segments, SplitsTheLineIntoItsFivePieces)
{
    auto segments
        = tactical_time::segments_at(utc(2024y / December / 31, 23h, 30min, 0s), "A", hours(1));
    EXPECT_EQ(segments.tag, "01");
    EXPECT_EQ(segments.std_min, "0030");
    EXPECT_EQ(segments.month_str, "jan");
    EXPECT_EQ(segments.zone_str, "A");
    EXPECT_EQ(segments.year_str, "25");
}

TEST(Segments, FractionsOfASecondAreDropped)
{
    auto just_before = utc(2024y / December / 31, 23h, 59min, 59s) + milliseconds(999);
    EXPECT_EQ(tactical_time::segments_at(just_before, "Z", hours(0)).full_text, "312359decZ24");
}

// The line computed again with the calendar types of <chrono>, field by field.
std::string expected_line(sys_seconds instant, char const* zone, hours offset)
{
    static constexpr std::array<char const*, 12> months { "jan", "feb", "mar", "apr", "may", "jun",
        "jul", "aug", "sep", "oct", "nov", "dec" };
    auto shifted = instant + offset;
    auto day = floor<days>(shifted);
    year_month_day date { day };
    hh_mm_ss time { shifted - day };
    char line[32];
    std::snprintf(line, sizeof line, "%02u%02d%02d%s%s%02d", unsigned(date.day()),
        int(time.hours().count()), int(time.minutes().count()), months[unsigned(date.month()) - 1],
        zone, int(date.year()) % 100);
    return line;
}

TEST(Segments, AgreeWithTheCalendarFrom1970To2099)
{
    std::mt19937_64 random(20261218);
    auto first = sys_days(1970y / January / 1).time_since_epoch();
    auto last = sys_days(2099y / December / 31).time_since_epoch() + hours(24);
    std::uniform_int_distribution<long long> pick(
        duration_cast<seconds>(first).count(), duration_cast<seconds>(last).count() - 1);
    for (int i = 0; i < 3000; ++i) {
        sys_seconds instant { seconds(pick(random)) };
        for (char const* zone : { "A", "B", "Z" }) {
            auto offset = tactical_time::zone_offset(zone);
            auto segments = tactical_time::segments_at(instant, zone, offset);
            ASSERT_EQ(segments.full_text, expected_line(instant, zone, offset))
                << instant.time_since_epoch().count() << ' ' << zone;
            ASSERT_EQ(segments.full_text.size(), 12u);
        }
    }
}

}
