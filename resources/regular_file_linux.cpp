// Linux: the name is resolved once, to a descriptor that only names the file (O_PATH). Getting
// it opens nothing, so no FIFO waits for a writer and no device is opened; that file is then
// looked at and, when it is a regular file, opened through its descriptor in /proc: the file
// read is the file looked at, whatever the name means by then.
#include "resources/regular_file.h"

#include "resources/regular_file_checks.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace resources {

FileDescriptor open_regular_file(std::filesystem::path const& path)
{
    FileDescriptor name(open(path.c_str(), O_PATH | O_CLOEXEC));
    if (!name.is_open())
        fail_to_open(path, errno);
    struct stat status { };
    if (fstat(name.get(), &status) != 0)
        fail_to_open(path, errno);
    expect_regular_file(path, status);
    std::string const own = "/proc/self/fd/" + std::to_string(name.get());
    // Without waiting: some files that the system calls regular have no data until some
    // happens (/proc/kmsg), and say so to a reader that does not wait.
    FileDescriptor file(open(own.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.is_open()) {
        int const error = errno;
        if (error == ENOENT)
            fail_to_open(path, "no /proc/self/fd to open it through");
        fail_to_open(path, error);
    }
    return file;
}

}
