// What window managers and tools read off the running clock's window besides its title and
// icon: the machine it runs on and its process, so that a window manager can offer to end a
// clock that hangs, and a tool can tell which process a window belongs to.

#include "support/running_program.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(WindowManager, WindowNamesItsMachineAndProcess)
{
    RunningProgram clock(BUILT_PROGRAM, std::filesystem::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    char host[256] {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(clock.text_property(*window, "WM_CLIENT_MACHINE"), std::string(host));
    EXPECT_EQ(
        clock.number_property(*window, "_NET_WM_PID"), static_cast<unsigned long>(clock.pid()));
    EXPECT_EQ(clock.close(*window), 0);
}

}
