#pragma once

// The bytes of a file, whole; empty when it cannot be read.

#include <filesystem>
#include <string>

std::string file_contents(std::filesystem::path const& path);
