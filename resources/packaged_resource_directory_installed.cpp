// An installed build: the executable is <prefix>/bin/taktische-zeit and its files lie in
// <prefix>/share/taktische-zeit, whatever the prefix.
#include "resources/packaged_resource_directory.h"

namespace resources {

std::filesystem::path packaged_resource_directory()
{
    auto executable = std::filesystem::read_symlink("/proc/self/exe");
    return executable.parent_path().parent_path() / "share" / "taktische-zeit";
}

}
