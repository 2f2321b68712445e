// The instructions the running clock spends at rest, as callgrind counts them: the clock started
// under valgrind's callgrind, zone B chosen, the window moved and resized to WIDTH×HEIGHT, and
// the counts zeroed at second 15 of a minute and written to OUT_FILE.1 30 s later, so that no
// new minute falls between (scripts/measure profile reads them).
//
//   rest_profile VALGRIND CLOCK WORKING_DIRECTORY OUT_FILE WIDTH HEIGHT

#include "support/running_program.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

using namespace std::chrono;

namespace {

bool callgrind_control(char const* option, pid_t pid)
{
    std::string command = std::string("callgrind_control ") + option + " " + std::to_string(pid)
        + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::fprintf(
            stderr, "usage: rest_profile VALGRIND CLOCK WORKING_DIRECTORY OUT_FILE WIDTH HEIGHT\n");
        return 2;
    }
    int width = std::atoi(argv[5]), height = std::atoi(argv[6]);
    RunningProgram clock(argv[1], argv[3],
        { "--tool=callgrind", std::string("--callgrind-out-file=") + argv[4], argv[2] });
    // Under valgrind the start takes several times as long.
    auto window = clock.wait_for_window();
    for (int tries = 0; !window && tries < 5 && !clock.has_exited(); ++tries)
        window = clock.wait_for_window();
    if (!window) {
        std::fprintf(stderr, "rest_profile: no window\n%s", clock.errors().c_str());
        return 1;
    }
    clock.click_zone_b(*window);
    clock.move_and_resize(*window, width, height);
    if (!clock.wait_for_clock_face(*window)) {
        std::fprintf(stderr, "rest_profile: no clock face at %dx%d\n", width, height);
        return 1;
    }
    // A few refreshes at the new size, then from second 15 to 45 of a minute.
    std::this_thread::sleep_for(seconds(3));
    auto now = system_clock::now();
    auto minute = floor<minutes>(now);
    auto start = minute + seconds(15) > now ? minute + seconds(15) : minute + seconds(75);
    std::this_thread::sleep_until(start);
    if (!callgrind_control("-z", clock.pid())) {
        std::fprintf(stderr, "rest_profile: callgrind_control -z failed\n");
        return 1;
    }
    std::this_thread::sleep_for(seconds(30));
    if (!callgrind_control("-d", clock.pid())) {
        std::fprintf(stderr, "rest_profile: callgrind_control -d failed\n");
        return 1;
    }
    clock.close(*window);
    return 0;
}
