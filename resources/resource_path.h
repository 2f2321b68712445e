#pragma once

// Where the files that ship with the program are found.

#include <filesystem>
#include <string_view>

namespace resources {

// A function that finds the directory of every resource, or throws std::runtime_error saying why
// there is none.
using ResourceDirectoryFinder = std::filesystem::path (*)();

// The absolute path of the current working directory; throws std::runtime_error when it has
// none (it was deleted, say).
std::filesystem::path working_directory();

// Makes `finder` tell the place of every resource in place of the working directory: called
// once at start-up by a packaged build, with the finder of its own resource directory.
void set_resource_directory(ResourceDirectoryFinder finder);

// The path of a resource file: in the resource directory of a packaged build, otherwise in the
// current working directory. Does not look at whether the file is there; throws
// std::runtime_error when the directory itself cannot be found, with the reason.
std::filesystem::path resource_path(std::string_view relative_path);

}
