// Measures the running program from outside, as `scripts/measure` reports it: the time from
// start to a drawn selection screen, and with the clock running at a window size, its CPU use
// at rest and its resident memory.
//
//   measure_program PROGRAM WORKING_DIRECTORY WISH [SECONDS]
//
// With the X server's process id in XSERVER_PID it also reports the server's CPU in the same
// time: the server is the one that draws the glyphs.

#include "clock_window/release.h"
#include "support/running_program.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace std::chrono;

namespace {

// The CPU time that every thread of a process has had so far, to the nanosecond, as the
// scheduler counts it: the tick counts of /proc/PID/stat are too coarse for a process that runs
// a millisecond a second.
duration<double> cpu_time(pid_t pid)
{
    unsigned long long total = 0;
    std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code gone;
    for (auto const& task : std::filesystem::directory_iterator(tasks, gone)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long nanoseconds = 0;
        schedstat >> nanoseconds;
        total += nanoseconds;
    }
    return duration<double>(static_cast<double>(total) / 1e9);
}

}

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: measure_program PROGRAM WORKING_DIRECTORY WISH [SECONDS]\n";
        return 2;
    }
    std::string program = argv[1];
    std::string directory = argv[2];
    std::string wish = argv[3];
    double rest_seconds = argc > 4 ? std::stod(argv[4]) : 30;
    char const* server_pid = std::getenv("XSERVER_PID");
    pid_t server = server_pid ? static_cast<pid_t>(std::stol(server_pid)) : 0;

    // Start-up: from the start of the process to the selection screen drawn, median of ten,
    // beside the same for a bare wish that shows a window of the same title, size and place
    // and draws at the same point: what Tk itself takes.
    auto const bare_window = std::filesystem::temp_directory_path() / "taktische-zeit-bare.tcl";
    std::ofstream(bare_window) << "wm title . {Taktische Zeit by " << clock_window::maker_address
                               << "}\n"
                                  "set scale [expr {max(1, [tk scaling])}]\n"
                                  "wm geometry . [expr {round(600 * $scale)}]x[expr "
                                  "{round(200 * $scale)}]+100+100\n"
                                  ". configure -background grey\n";
    auto startup_ms = [&](std::string const& command,
                          std::vector<std::string> const& arguments) -> std::optional<double> {
        std::vector<double> times;
        for (int run = 0; run < 10; ++run) {
            auto started = steady_clock::now();
            RunningProgram clock(command, directory, arguments);
            auto window = clock.wait_for_window();
            auto [width, height] = clock.opening_size();
            if (!window || !clock.wait_for_drawn(*window, width / 2, height * 7 / 10))
                return std::nullopt;
            times.push_back(duration<double, std::milli>(steady_clock::now() - started).count());
            clock.close(*window);
        }
        std::sort(times.begin(), times.end());
        return (times[4] + times[5]) / 2;
    };
    auto clock_startup = startup_ms(program, {});
    auto wish_startup = startup_ms(wish, { bare_window.string() });
    std::filesystem::remove(bare_window);
    if (!clock_startup || !wish_startup) {
        std::fprintf(stderr, "measure_program: %s did not show its window within 10 s\n",
            clock_startup ? wish.c_str() : program.c_str());
        return 1;
    }
    std::printf("start-up to the drawn selection screen: %.0f ms; a bare wish window: %.0f ms "
                "(medians of 10)\n",
        *clock_startup, *wish_startup);

    for (auto [width, height] : { std::pair(600, 200), std::pair(3840, 2160) }) {
        RunningProgram clock(program, directory);
        auto window = clock.wait_for_window();
        if (!window) {
            std::fprintf(stderr, "measure_program: %s did not show its window\n", program.c_str());
            return 1;
        }
        clock.click_zone_b(*window);
        clock.move_and_resize(*window, width, height);
        if (!clock.wait_for_clock_face(*window)) {
            std::fprintf(stderr, "measure_program: no clock face at %dx%d\n", width, height);
            return 1;
        }
        std::this_thread::sleep_for(seconds(3));
        auto cpu_before = cpu_time(clock.pid());
        auto server_before = server ? cpu_time(server) : duration<double>(0);
        auto wall_before = steady_clock::now();
        std::this_thread::sleep_for(duration<double>(rest_seconds));
        double cpu = (cpu_time(clock.pid()) - cpu_before).count();
        double server_cpu = server ? (cpu_time(server) - server_before).count() : 0;
        double wall = duration<double>(steady_clock::now() - wall_before).count();
        std::printf("%dx%d: CPU at rest %.3f %% of one core (%.3f s in %.0f s), resident memory "
                    "%.1f MiB",
            width, height, 100 * cpu / wall, cpu, wall, clock.resident_kib() / 1024.0);
        if (server)
            std::printf("; the X server meanwhile %.3f %%", 100 * server_cpu / wall);
        std::printf("\n");
        clock.close(*window);
    }
}
