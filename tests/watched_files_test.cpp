// Font files watched while the program runs: a change the kernel tells of, read by the event
// loop, and a file it cannot watch looked at each time instead.
#include "support/scratch_folder.h"
#include "toolkit/interp.h"
#include "toolkit/platform/watched_files_inotify.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tcl.h>
#include <unistd.h>

using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

class WatchedFilesTest : public ::testing::Test {
protected:
    tk::Interp interp { "watched_files_test", nullptr };
    ScratchFolder scratch { "watched_files" };
    fs::path const file = scratch.path / "face.ttf";

    void SetUp() override { make_file(); }
    void make_file() { std::ofstream(file) << std::string(8192, 'F'); }

    // Handles the events that come within `length`.
    void handle_events_for(milliseconds length)
    {
        for (auto end = steady_clock::now() + length; steady_clock::now() < end;)
            Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT);
    }

    // Handles events until `files` say a change, for at most ten seconds.
    bool sees_change(tk::WatchedFiles const& files)
    {
        Tcl_TimerToken guard = Tcl_CreateTimerHandler(
            10000, [](ClientData) {}, nullptr);
        for (auto give_up = steady_clock::now() + seconds(10);
             !files.changed() && steady_clock::now() < give_up;)
            Tcl_DoOneEvent(TCL_ALL_EVENTS);
        Tcl_DeleteTimerHandler(guard);
        return files.changed();
    }
};

struct Change {
    char const* name;
    std::function<void(fs::path const&)> make;
};

Change const changes[] = {
    { "cut short", [](fs::path const& file) { fs::resize_file(file, 4096); } },
    { "written over in place",
        [](fs::path const& file) {
            std::fstream(file, std::ios::in | std::ios::out | std::ios::binary) << "Z";
        } },
    { "its time set",
        [](fs::path const& file) {
            fs::last_write_time(file, fs::last_write_time(file) - hours(1));
        } },
    { "removed", [](fs::path const& file) { fs::remove(file); } },
    { "renamed", [](fs::path const& file) { fs::rename(file, file.string() + ".old"); } },
    { "replaced by another renamed over it",
        [](fs::path const& file) {
            fs::path const next = file.string() + ".new";
            std::ofstream(next) << "another";
            fs::rename(next, file);
        } },
};

}

TEST_F(WatchedFilesTest, TheKernelTellsOfEachChange)
{
    for (Change const& change : changes) {
        SCOPED_TRACE(change.name);
        make_file();
        tk::WatchedFiles files;
        files.watch(file.string());
        handle_events_for(milliseconds(50));
        EXPECT_FALSE(files.changed());
        change.make(file);
        EXPECT_TRUE(sees_change(files));
        fs::remove(file.string() + ".old");
    }
}

// What was watched before forget() is not watched any more; what is watched again is.
TEST_F(WatchedFilesTest, AForgottenFileIsWatchedNoMore)
{
    tk::WatchedFiles files;
    files.watch(file.string());
    fs::resize_file(file, 4096);
    ASSERT_TRUE(sees_change(files));
    files.forget();
    EXPECT_FALSE(files.changed());
    fs::resize_file(file, 2048);
    handle_events_for(milliseconds(200));
    EXPECT_FALSE(files.changed());
    files.watch(file.string());
    handle_events_for(milliseconds(50));
    EXPECT_FALSE(files.changed());
    fs::resize_file(file, 1024);
    EXPECT_TRUE(sees_change(files));
}

// Where no descriptor is left for the kernel's watch, the file's status is looked at each time
// whether it changed is asked.
TEST_F(WatchedFilesTest, AFileTheKernelCannotWatchIsLookedAt)
{
    tk::WatchedFiles files;
    rlimit limit {};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    int lowest_free = fcntl(0, F_DUPFD_CLOEXEC, 0);
    ASSERT_GE(lowest_free, 0);
    close(lowest_free);
    rlimit none_left { rlim_t(lowest_free), limit.rlim_max };
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
    files.watch(file.string());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_FALSE(files.changed());
    fs::resize_file(file, 4096);
    EXPECT_TRUE(files.changed());
}
