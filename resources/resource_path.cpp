/*
 * Joins relative resource paths to a directory that a replaceable finder function looks up anew
 * each time.
 */
#include "resources/resource_path.h"

#include "toolkit/system_reason.h"

#include <stdexcept>
#include <string>

namespace resources {

static ResourceDirectoryFinder& resource_directory_finder()
{
    // Initialised on first use, so even a call during static initialisation finds it set.
    static ResourceDirectoryFinder finder = working_directory;
    return finder;
}

std::filesystem::path working_directory()
{
    std::error_code error;
    auto directory = std::filesystem::current_path(error);
    if (error)
        throw std::runtime_error(std::string("couldn't find the working directory: ")
            + tk::system_reason(error.value()));
    return directory;
}

void set_resource_directory(ResourceDirectoryFinder finder)
{
    resource_directory_finder() = finder;
}

std::filesystem::path resource_path(std::string_view relative_path)
{
    // With operator/, an absolute relative_path replaces the directory.
    return resource_directory_finder()() / relative_path;
}

}
