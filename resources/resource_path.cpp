#include "resources/resource_path.h"

#include <stdexcept>
#include <string>
#include <tcl.h>

namespace resources {

static ResourceDirectory& resource_directory()
{
    static ResourceDirectory directory = working_directory;
    return directory;
}

std::filesystem::path working_directory()
{
    std::error_code error;
    auto directory = std::filesystem::current_path(error);
    if (error)
        throw std::runtime_error(
            std::string("couldn't find the working directory: ") + Tcl_ErrnoMsg(error.value()));
    return directory;
}

void set_resource_directory(ResourceDirectory directory)
{
    resource_directory() = directory;
}

std::filesystem::path resource_path(std::string_view relative_path)
{
    return resource_directory()() / relative_path;
}

}
