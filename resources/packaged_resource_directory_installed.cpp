// An installed build: the executable is <prefix>/bin/taktische-zeit and its files lie in
// <prefix>/share/taktische-zeit, whatever the prefix.
#include "resources/packaged_resource_directory.h"

#include "toolkit/system_reason.h"

#include <stdexcept>
#include <string>

namespace resources {

std::filesystem::path packaged_resource_directory()
{
    std::error_code error;
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw std::runtime_error(std::string("couldn't find the program's own file in "
                                             "\"/proc/self/exe\": ")
            + tk::system_reason(error.value()));
    return executable.parent_path().parent_path() / "share" / "taktische-zeit";
}

}
