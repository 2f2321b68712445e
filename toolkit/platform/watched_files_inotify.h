#pragma once

// Files whose change while the program runs the kernel tells of.

#include <string>
#include <sys/stat.h>
#include <vector>

namespace tk {

// Files watched for a change: cut short or written over in place, their times or links changed,
// removed, renamed, or replaced by another file renamed over the last name of the old one. The
// kernel tells of each through inotify, on one descriptor that a file handler of the event loop
// reads as the change comes, so that whether one changed is a flag, read without a system call.
// The kernel limits a user's watches and inotify descriptors (`fs.inotify.max_user_watches`,
// `max_user_instances`), and the process may have no descriptor left: a file that cannot be
// watched so is compared instead, on each look, with what stat() said of it when it was first
// watched (its identity, size and times), which costs one
// system call for that file alone. Used on the thread that the event loop runs on.
class WatchedFiles {
public:
    WatchedFiles() = default;
    WatchedFiles(WatchedFiles const&) = delete;
    WatchedFiles& operator=(WatchedFiles const&) = delete;
    ~WatchedFiles();

    // Watches the file named `path` from now on; a path watched already is watched once. Throws
    // std::bad_alloc; then it watches what it watched before.
    void watch(std::string path);
    // Whether a file watched changed since it was first watched.
    bool changed() const;
    // Watches no file any more, and forgets what changed.
    void forget();

private:
    // What tells a file changed when the kernel does not: its identity, size and times.
    struct Status {
        dev_t device { 0 };
        ino_t inode { 0 };
        off_t size { -1 };
        timespec modified {};
        timespec changed {};

        static Status of(std::string const& path);
        bool operator==(Status const& other) const;
    };

    struct File {
        std::string path;
        // The kernel's watch, or -1 where the status is compared.
        int watch;
        Status status;
    };

    int start_watching(std::string const& path);
    void read_changes() noexcept;
    void stop_watching() noexcept;

    // The inotify descriptor, made with the first watch and closed with the last: -1 without.
    int m_inotify = -1;
    bool m_changed = false;
    std::vector<File> m_files;
};

}
