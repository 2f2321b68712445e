#pragma once

// Where the files that ship with the program are found.

#include <filesystem>
#include <string>
#include <string_view>

namespace resources {

// Makes `directory` the place of every resource: called once at start-up by a packaged build.
void set_resource_directory(std::filesystem::path directory);

// The path of a resource file: in the resource directory of a packaged build, otherwise in the
// current working directory. Does not look at whether the file is there.
std::string resource_path(std::string_view relative_path);

}
