// The month's name is the C library's in the C locale, whatever locale the environment names:
// the clock sets none, and Tcl and Tk change none of the names of time as they start. Seen
// from outside, through the build for development, in a German locale of the test's own and a
// wall clock moved to a month that German names otherwise.

#include "support/outsider.h"
#include "support/running_program.h"
#include "support/scratch_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// Shifts the wall clock of every process that reads the shift file (the clock's and this one)
// by `shift`; the shift is read afresh every few milliseconds.
void shift_wall_clock(duration<double> shift)
{
    std::ofstream(std::getenv("FAKE_CLOCK_SHIFT_FILE")) << std::to_string(shift.count()) << '\n';
    std::this_thread::sleep_for(milliseconds(20));
}

// The abbreviated name of March as date(1), which follows the locale, names it in the locale
// `name` that the folder `folder` holds (in a process of its own: glibc keeps what it read of
// LOCPATH for good).
std::string march_in(fs::path const& folder, char const* name)
{
    std::string const command = "LOCPATH='" + folder.string() + "' LC_ALL=" + name
        + " date -u -d 2025-03-14 +%b";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return "no date";
    char text[32] {};
    bool const read = std::fgets(text, sizeof text, output) != nullptr;
    pclose(output);
    std::string month = read ? text : "";
    if (!month.empty() && month.back() == '\n')
        month.pop_back();
    return month;
}

TEST(Locale, TheMonthIsNamedAsInTheCLocaleWhateverTheEnvironmentSays)
{
    ScratchFolder folder("locale");
    auto const locales = folder.path / "locales";
    fs::create_directories(locales);
    // A German locale made from the C library's sources (Debian's locales), which the machine
    // need not have installed.
    std::string const make = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string()
        + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    // The locale is real: the test would see the month follow it.
    ASSERT_EQ(march_in(locales, "de_DE.UTF-8"), "M\xc3\xa4r");

    // Noon of 14 March of the next year, UTC: March in zone B too.
    shift_wall_clock(seconds(0));
    auto const now = system_clock::now();
    auto const next_year = year_month_day(floor<days>(now)).year() + years(1);
    shift_wall_clock(sys_days(next_year / March / 14) + hours(12) - now);
    RunningProgram clock("/bin/sh", folder.path,
        { "-c", "LOCPATH=\"$1\" LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 exec \"$0\"",
            ANSWERING_PROGRAM, locales.string() });
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    clock.click_zone_b(*window);
    ASSERT_TRUE(clock.wait_for_clock_face(*window));
    Outsider outsider;
    // The environment reached the clock,
    EXPECT_EQ(outsider.send("set env(LC_ALL)"), "de_DE.UTF-8");
    // and the month is March as the C locale names it.
    auto const line = outsider.face_line();
    EXPECT_EQ(line.substr(6, 4), "marB") << line;
    EXPECT_EQ(clock.close(*window), 0);
    EXPECT_EQ(clock.errors(), "");
    shift_wall_clock(seconds(0));
}

}
