// What window managers and tools read off the running clock's window besides its title and
// icon: the machine it runs on and its process, so that a window manager can offer to end a
// clock that hangs, and a tool can tell which process a window belongs to; and its class, by
// which a desktop finds the window's entry in its menu.

#include "support/running_program.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

// Last: its macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace fs = std::filesystem;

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

// The value of `key` in the installed desktop entry, or nothing when it has no such key.
std::optional<std::string> desktop_entry_value(std::string const& key)
{
    std::ifstream entry(fs::path(INSTALLED_PREFIX) / "share/applications/taktische-zeit.desktop");
    for (std::string line; std::getline(entry, line);) {
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

// A desktop tells the windows of a program started from its menu by their class: the class
// that the installed program's window really has is the one its desktop entry names.
TEST(WindowManager, TheWindowsClassIsTheOneItsDesktopEntryNames)
{
    RunningProgram clock(
        fs::path(INSTALLED_PREFIX) / "bin/taktische-zeit", fs::temp_directory_path());
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    XClassHint hint {};
    ASSERT_TRUE(XGetClassHint(clock.display(), *window, &hint));
    std::string instance = hint.res_name, window_class = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_EQ(instance, "taktische-zeit");
    EXPECT_EQ(window_class, "Taktische-Zeit");
    EXPECT_EQ(desktop_entry_value("StartupWMClass"), window_class);
    EXPECT_EQ(clock.close(*window), 0);
}

}
