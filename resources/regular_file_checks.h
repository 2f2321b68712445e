#pragma once

// What the implementations of open_regular_file for each system share: the checks of what a
// name stands for and the words of a failure to open it.

#include <filesystem>
#include <sys/stat.h>

namespace resources {

// Throws std::runtime_error: "couldn't open "…": why".
[[noreturn]] void fail_to_open(std::filesystem::path const& path, char const* why);
// The same with the system's reason for the errno value `error`.
[[noreturn]] void fail_to_open(std::filesystem::path const& path, int error);

// Fails to open `path` unless `status` is that of a regular file.
void expect_regular_file(std::filesystem::path const& path, struct stat const& status);

}
