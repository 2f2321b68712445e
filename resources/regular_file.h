#pragma once

// Opening and reading a file only when it is a regular file: a name may stand for a FIFO, which
// would block the opener, or a device, which may act on being opened. How far that can be made
// sure differs between the systems: one implementation for each.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace resources {

// Owns an open file descriptor and closes it when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    { }
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    { }
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~FileDescriptor();

    int get() const { return m_fd; }
    bool is_open() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The file at `path` opened for reading, when it is a regular file (a symbolic link to one is
// followed). Throws std::runtime_error with the reason in Tcl's words ("couldn't open "…": no
// such file or directory"), or "…: not a regular file".
FileDescriptor open_regular_file(std::filesystem::path const& path);

// The bytes of the file at `path`, read only when it is a regular file of at most `max_bytes`
// (see open_regular_file), waiting at most 2 seconds in all for a file that has no data yet
// (/proc/kmsg). Throws std::runtime_error with the reason, in Tcl's words where Tcl has them
// ("couldn't read "…": larger than an icon can be (16 MiB)").
std::string read_regular_file(std::filesystem::path const& path, std::uintmax_t max_bytes);

}
