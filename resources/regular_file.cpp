#include "resources/regular_file.h"

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace resources {

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void fail_to_open(std::filesystem::path const& path, char const* why)
{
    throw std::runtime_error("couldn't open \"" + path.string() + "\": " + why);
}

}
