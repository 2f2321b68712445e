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
        // Far dates: beyond the range of system_clock's nanoseconds (1677 to 2262), and the
        // leap-year rules of the centuries.
        { utc(2262y / April / 11, 23h, 47min, 17s), "Z", "112347aprZ62" },
        { utc(2262y / April / 12, 0h, 0min, 0s), "Z", "120000aprZ62" },
        { utc(9999y / December / 31, 23h, 5min, 55s), "Z", "312305decZ99" },
        { utc(9999y / December / 31, 23h, 5min, 55s), "B", "010105janB00" },
        { utc(1677y / September / 21, 0h, 12min, 43s), "A", "210112sepA77" },
        { utc(1600y / February / 28, 23h, 0min, 0s), "B", "290100febB00" },
        { utc(1900y / February / 28, 23h, 0min, 0s), "B", "010100marB00" },
        { utc(2100y / February / 28, 22h, 30min, 0s), "A", "282330febA00" },
        { utc(1969y / December / 31, 23h, 59min, 59s), "Z", "312359decZ69" },
        { utc(32767y / December / 31, 12h, 0min, 0s), "Z", "311200decZ67" },
        // Years before year 1 keep the last two digits of their count up from year 0, which
        // lies one before year 1: the year before 0 ends in 99.
        { utc(0y / January / 1, 0h, 0min, 0s), "Z", "010000janZ00" },
        { utc(year { -1 } / December / 31, 23h, 30min, 0s), "Z", "312330decZ99" },
        { utc(year { -1 } / December / 31, 23h, 30min, 0s), "A", "010030janA00" },
        { utc(year { -99 } / July / 9, 12h, 0min, 0s), "Z", "091200julZ01" },
        { utc(year { -100 } / February / 28, 23h, 0min, 0s), "B", "010100marB00" },
        { utc(year { -4 } / February / 28, 23h, 0min, 0s), "B", "290100febB96" },
        { utc(year { -32767 } / January / 1, 0h, 0min, 0s), "Z", "010000janZ33" },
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
    auto segments
        = tactical_time::segments_at(utc(2024y / December / 31, 23h, 30min, 0s), "A", hours(1));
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
        auto now = tactical_time::segments_now("B", hours(2));
        auto fixed
            = tactical_time::segments_at(utc(2025y / March / 14, 9h, 5min, 42s), "B", hours(2));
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
