// Tk answers `send` from any client of the display by running the script it carries: the
// clock as built takes that door away before its window shows, a build for development keeps it.

#include "support/outsider.h"
#include "support/running_program.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(Send, NoOtherClientRunsScriptsInTheClock)
{
    RunningProgram clock(BUILT_PROGRAM, std::filesystem::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    Outsider outsider;
    EXPECT_FALSE(outsider.lists_the_clock()) << outsider.interp.eval({ "winfo", "interps" }).text();
    EXPECT_EQ(outsider.send("exec id -un"), "error: no application named \"taktische-zeit\"");
    // The clock itself works as ever.
    clock.click_zone_b(*window);
    EXPECT_TRUE(clock.wait_for_clock_face(*window));
    EXPECT_EQ(clock.close(*window), 0);
}

TEST(Send, ABuildForDevelopmentAnswersIt)
{
    RunningProgram clock(ANSWERING_PROGRAM, std::filesystem::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    Outsider outsider;
    EXPECT_TRUE(outsider.lists_the_clock());
    EXPECT_EQ(outsider.send("wm title ."), "Taktische Zeit by https://taktische-zeit.example.org");
    EXPECT_EQ(clock.close(*window), 0);
}

}
