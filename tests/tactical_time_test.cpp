#include "tactical_time/tactical_time.h"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono;

namespace {

// The Gregorian calendar written out by hand, year by year and month by month from 1970,
// apart from the calendar arithmetic of <chrono> that the clock itself uses.
bool is_leap(long long year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(long long year, int month)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

int days_in_year(long long year)
{
    return is_leap(year) ? 366 : 365;
}

// The instant of a date and time in UTC.
sys_seconds utc(long long year, int month, int day, int hour, int minute, int second)
{
    long long days = 0;
    for (long long y = 1970; y < year; ++y)
        days += days_in_year(y);
    for (long long y = year; y < 1970; ++y)
        days -= days_in_year(y);
    for (int m = 1; m < month; ++m)
        days += days_in_month(year, m);
    days += day - 1;
    return sys_seconds(seconds(((days * 24 + hour) * 60 + minute) * 60 + second));
}

TEST(HandWrittenCalendar, KnowsSomeInstants)
{
    EXPECT_EQ(utc(1970, 1, 1, 0, 0, 0).time_since_epoch().count(), 0);
    EXPECT_EQ(utc(2025, 3, 14, 9, 5, 42).time_since_epoch().count(), 1741943142);
    EXPECT_EQ(utc(2000, 2, 29, 0, 0, 0).time_since_epoch().count(), 951782400);
    EXPECT_EQ(utc(1900, 3, 1, 0, 0, 0).time_since_epoch().count(), -2203891200);
    EXPECT_EQ(utc(2100, 2, 28, 22, 30, 0).time_since_epoch().count(), 4107537000);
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
        { utc(2025, 3, 14, 9, 5, 42), "Z", "140905marZ25" },
        { utc(2025, 3, 14, 9, 5, 42), "A", "141005marA25" },
        { utc(2025, 3, 14, 9, 5, 42), "B", "141105marB25" },
        // Crossing midnight moves day, month and year together.
        { utc(2024, 12, 31, 23, 30, 0), "Z", "312330decZ24" },
        { utc(2024, 12, 31, 23, 30, 0), "A", "010030janA25" },
        // Onto a leap day, and from the last day of February in a common year.
        { utc(2024, 2, 28, 22, 15, 0), "B", "290015febB24" },
        { utc(2009, 2, 28, 23, 59, 59), "A", "010059marA09" },
        // Years 00 to 09 keep their zero; the minute never rounds up.
        { utc(2000, 6, 1, 0, 0, 0), "Z", "010000junZ00" },
        { utc(2023, 7, 9, 23, 59, 59), "Z", "092359julZ23" },
        // A letter outside the table stands as passed, with no offset.
        { utc(2025, 3, 14, 9, 5, 42), "Q", "140905marQ25" },
        // Far dates: beyond the range of system_clock's nanoseconds (1677 to 2262), and the
        // leap-year rules of the centuries.
        { utc(2262, 4, 11, 23, 47, 17), "Z", "112347aprZ62" },
        { utc(2262, 4, 12, 0, 0, 0), "Z", "120000aprZ62" },
        { utc(9999, 12, 31, 23, 5, 55), "Z", "312305decZ99" },
        { utc(9999, 12, 31, 23, 5, 55), "B", "010105janB00" },
        { utc(1677, 9, 21, 0, 12, 43), "A", "210112sepA77" },
        { utc(1600, 2, 28, 23, 0, 0), "B", "290100febB00" },
        { utc(1900, 2, 28, 23, 0, 0), "B", "010100marB00" },
        { utc(2100, 2, 28, 22, 30, 0), "A", "282330febA00" },
        { utc(1969, 12, 31, 23, 59, 59), "Z", "312359decZ69" },
        { utc(32767, 12, 31, 12, 0, 0), "Z", "311200decZ67" },
        // Years before year 1 keep the last two digits of their count up from year 0, which
        // lies one before year 1: the year before 0 ends in 99.
        { utc(0, 1, 1, 0, 0, 0), "Z", "010000janZ00" },
        { utc(-1, 12, 31, 23, 30, 0), "Z", "312330decZ99" },
        { utc(-1, 12, 31, 23, 30, 0), "A", "010030janA00" },
        { utc(-99, 7, 9, 12, 0, 0), "Z", "091200julZ01" },
        { utc(-100, 2, 28, 23, 0, 0), "B", "010100marB00" },
        { utc(-4, 2, 28, 23, 0, 0), "B", "290100febB96" },
        { utc(-32767, 1, 1, 0, 0, 0), "Z", "010000janZ33" },
    };
    for (auto const& example : examples) {
        auto zone = example.zone;
        auto segments
            = tactical_time::segments_at(example.instant, zone, tactical_time::zone_offset(zone));
        EXPECT_EQ(segments.full_text, example.line) << example.line;
    }
}

TEST(Segments, SplitsTheLineIntoItsFivePieces)
{
    auto segments = tactical_time::segments_at(utc(2024, 12, 31, 23, 30, 0), "A", hours(1));
    EXPECT_EQ(segments.tag, "01");
    EXPECT_EQ(segments.std_min, "0030");
    EXPECT_EQ(segments.month_str, "jan");
    EXPECT_EQ(segments.zone_str, "A");
    EXPECT_EQ(segments.year_str, "25");
}

// Whatever the environment's TZ names, no step of the line reads it: a zone "file" that is a
// FIFO without a writer would block any read of it for good.
TEST(Segments, TheEnvironmentsTimeZoneIsNeverRead)
{
    auto fifo = std::filesystem::path(testing::TempDir())
        / ("tactical_time_tz_" + std::to_string(getpid()));
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t child = fork();
    if (child == 0) {
        setenv("TZ", (":" + fifo.string()).c_str(), 1);
        auto now
            = tactical_time::segments_at(tactical_time::read_wall_clock().second, "B", hours(2));
        auto fixed = tactical_time::segments_at(utc(2025, 3, 14, 9, 5, 42), "B", hours(2));
        _exit(now.full_text.size() == 12 && fixed.full_text == "141105marB25" ? 0 : 1);
    }
    int status = -1;
    for (int waited = 0; waited < 500 && waitpid(child, &status, WNOHANG) == 0; ++waited)
        std::this_thread::sleep_for(milliseconds(10));
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "building the line waited on the file that TZ names";
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a wrong line under TZ";
    }
    std::filesystem::remove(fifo);
}

// The line computed again with the hand-written calendar, counting days from 1970.
std::string expected_line(sys_seconds instant, char const* zone, hours offset)
{
    static constexpr std::array<char const*, 12> months { "jan", "feb", "mar", "apr", "may", "jun",
        "jul", "aug", "sep", "oct", "nov", "dec" };
    long long const shifted = (instant + offset).time_since_epoch().count();
    long long days = shifted / 86400;
    long long second_of_day = shifted % 86400;
    if (second_of_day < 0) {
        second_of_day += 86400;
        --days;
    }
    long long year = 1970;
    for (; days < 0; days += days_in_year(year))
        --year;
    for (; days >= days_in_year(year); ++year)
        days -= days_in_year(year);
    int month = 1;
    for (; days >= days_in_month(year, month); ++month)
        days -= days_in_month(year, month);
    char line[32];
    std::snprintf(line, sizeof line, "%02lld%02lld%02lld%s%s%02lld", days + 1, second_of_day / 3600,
        second_of_day % 3600 / 60, months[month - 1], zone, year % 100);
    return line;
}

TEST(Segments, AgreeWithTheCalendarFrom1970To2099)
{
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<long long> pick(
        utc(1970, 1, 1, 0, 0, 0).time_since_epoch().count(),
        utc(2100, 1, 1, 0, 0, 0).time_since_epoch().count() - 1);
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
