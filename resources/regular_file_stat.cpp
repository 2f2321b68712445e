// Systems without O_PATH (macOS): the name is looked at before it is opened, since opening a
// device may already do something, and opened without waiting (O_NONBLOCK), so that a FIFO put
// in its place meanwhile does not block; what was opened is looked at once more.
#include "resources/regular_file.h"

#include "resources/regular_file_checks.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace resources {

FileDescriptor open_regular_file(std::filesystem::path const& path)
{
    struct stat status { };
    if (stat(path.c_str(), &status) != 0)
        fail_to_open(path, errno);
    expect_regular_file(path, status);
    FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open())
        fail_to_open(path, errno);
    if (fstat(file.get(), &status) != 0)
        fail_to_open(path, errno);
    expect_regular_file(path, status);
    return file;
}

}
