// Tk on macOS reads no X resources.
#include "toolkit/x_resource_files.h"

namespace tk {

std::vector<std::string> x_resource_files(Interp&)
{
    return {};
}

std::vector<FileInXResource> files_in_x_resources(Interp&)
{
    return {};
}

}
