#include "toolkit/platform/watched_files_inotify.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/inotify.h>
#include <tcl.h>
#include <unistd.h>

namespace tk {

// What the kernel says of a file changed in place (IN_MODIFY for a write, a truncation too), of
// its times or links (IN_ATTRIB), of a writer done (IN_CLOSE_WRITE), of the file removed or
// renamed; a file renamed over the last name of the watched one removes it (IN_DELETE_SELF).
// Each watch's end comes by itself (IN_IGNORED), and so does an unmount (IN_UNMOUNT).
static constexpr std::uint32_t changes
    = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

WatchedFiles::~WatchedFiles()
{
    stop_watching();
}

void WatchedFiles::watch(std::string path)
{
    if (std::any_of(
            m_files.begin(), m_files.end(), [&](File const& file) { return file.path == path; }))
        return;
    m_files.reserve(m_files.size() + 1);
    int watch = start_watching(path);
    Status status = watch < 0 ? Status::of(path) : Status {};
    m_files.push_back({ std::move(path), watch, status });
}

bool WatchedFiles::changed() const
{
    return m_changed || std::any_of(m_files.begin(), m_files.end(), [](File const& file) {
        return file.watch < 0 && !(Status::of(file.path) == file.status);
    });
}

// The descriptor goes with every watch and every change it holds unread.
void WatchedFiles::forget()
{
    stop_watching();
    m_files.clear();
    m_changed = false;
}

// The kernel's watch of `path`, with the descriptor made for the first; -1 where the kernel
// makes none (a limit reached, a file that is not there).
int WatchedFiles::start_watching(std::string const& path)
{
    if (m_inotify < 0) {
        m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0)
            return -1;
        Tcl_CreateFileHandler(
            m_inotify, TCL_READABLE,
            [](ClientData data, int) { static_cast<WatchedFiles*>(data)->read_changes(); }, this);
    }
    return inotify_add_watch(m_inotify, path.c_str(), changes);
}

// Takes what the kernel holds, as much as a read gives: what is left makes the descriptor
// readable again. Any event of a watch of this object's is a change, and so is a queue that
// overflowed. Where the descriptor cannot be read, it goes, as if every file changed: a change
// may be unread.
void WatchedFiles::read_changes() noexcept
{
    alignas(inotify_event) char events[4096];
    ssize_t length = read(m_inotify, events, sizeof events);
    if (length < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (length <= 0) {
        stop_watching();
        m_changed = true;
        return;
    }
    for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= length;) {
        inotify_event event;
        std::memcpy(&event, events + at, sizeof event);
        int const watch = event.wd;
        if ((event.mask & IN_Q_OVERFLOW)
            || std::any_of(m_files.begin(), m_files.end(),
                [watch](File const& file) { return file.watch == watch; }))
            m_changed = true;
        at += ssize_t(sizeof event + event.len);
    }
}

void WatchedFiles::stop_watching() noexcept
{
    if (m_inotify < 0)
        return;
    Tcl_DeleteFileHandler(m_inotify);
    close(m_inotify);
    m_inotify = -1;
}

WatchedFiles::Status WatchedFiles::Status::of(std::string const& path)
{
    Status file;
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        file.device = status.st_dev;
        file.inode = status.st_ino;
        file.size = status.st_size;
        file.modified = status.st_mtim;
        file.changed = status.st_ctim;
    }
    return file;
}

bool WatchedFiles::Status::operator==(Status const& other) const
{
    auto same_time
        = [](timespec a, timespec b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };
    return device == other.device && inode == other.inode && size == other.size
        && same_time(modified, other.modified) && same_time(changed, other.changed);
}

}
