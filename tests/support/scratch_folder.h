#pragma once

// A folder of a test's own under the test's temporary directory: empty when the test starts,
// removed with everything in it when the test ends.

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

struct ScratchFolder {
    explicit ScratchFolder(std::string const& name)
        : path(std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid())))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    ScratchFolder(ScratchFolder const&) = delete;
    ScratchFolder& operator=(ScratchFolder const&) = delete;

    std::filesystem::path const path;
};
