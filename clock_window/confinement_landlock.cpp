// Linux: Landlock, through its system calls (glibc has no wrappers). From here on files are
// read only beneath the folders the running clock reads, and written, made, removed or run
// nowhere; from ABI 4 on no TCP port is bound or connected to, and from ABI 6 on no signal
// reaches a process outside the clock and no abstract unix socket outside it is connected to.
//
// A domain holds for the thread that makes it and the threads it makes from then on: the clock
// has one thread when it confines itself. Beneath the filter, not instead of it: where the kernel
// has no Landlock or cannot set it up (too few descriptors left for the ruleset, say), files
// stay as they were and the filter alone holds, as the manual page says. Nothing changes
// until the last step gives the process its domain.
#include "clock_window/confinement_linux.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <linux/landlock.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// What older kernel headers (Debian 12's) lack: the rights and scopes of ABI 2 to 6, and the
// ruleset's fields from ABI 4 and 6 on (RulesetAttributes below).
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0)
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace clock_window {

namespace fs = std::filesystem;

namespace {

    // struct landlock_ruleset_attr of ABI 6; a kernel that knows fewer fields takes the
    // structure as long as those it does not know are 0.
    struct RulesetAttributes {
        std::uint64_t handled_access_fs;
        std::uint64_t handled_access_net;
        std::uint64_t scoped;
    };

    // The highest ABI the kernel has, or 0 without Landlock (not built in, or not enabled).
    int landlock_abi()
    {
        long abi
            = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
        return abi > 0 ? static_cast<int>(abi) : 0;
    }

    // Every access to files that ABI `abi` knows of.
    std::uint64_t file_accesses(int abi)
    {
        std::uint64_t accesses = (LANDLOCK_ACCESS_FS_MAKE_SYM << 1) - 1;
        if (abi >= 2)
            accesses |= LANDLOCK_ACCESS_FS_REFER;
        if (abi >= 3)
            accesses |= LANDLOCK_ACCESS_FS_TRUNCATE;
        if (abi >= 5)
            accesses |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
        return accesses;
    }

    class Descriptor {
    public:
        explicit Descriptor(int descriptor)
            : m_descriptor(descriptor)
        { }
        ~Descriptor()
        {
            if (m_descriptor >= 0)
                close(m_descriptor);
        }
        Descriptor(Descriptor const&) = delete;
        Descriptor& operator=(Descriptor const&) = delete;
        int get() const { return m_descriptor; }

    private:
        int m_descriptor;
    };

    // Lets files beneath `path` (a folder) or the file itself be read; false when the kernel
    // refuses. A path that does not exist is left out: fontconfig names folders it looks for
    // that a system may not have.
    bool let_read(int ruleset, fs::path const& path)
    {
        Descriptor beneath(open(path.c_str(), O_PATH | O_CLOEXEC));
        if (beneath.get() < 0)
            return errno == ENOENT || errno == ENOTDIR || errno == EACCES;
        struct stat status;
        if (fstat(beneath.get(), &status) != 0)
            return false;
        landlock_path_beneath_attr rule {};
        rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
        if (S_ISDIR(status.st_mode))
            rule.allowed_access |= LANDLOCK_ACCESS_FS_READ_DIR;
        rule.parent_fd = beneath.get();
        return syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0) == 0;
    }

    void append(std::vector<fs::path>& paths, FcStrList* list)
    {
        if (!list)
            return;
        while (FcChar8* path = FcStrListNext(list))
            paths.emplace_back(reinterpret_cast<char const*>(path));
        FcStrListDone(list);
    }

    // What the libraries read as the clock runs: the font library's configuration, its fonts and
    // caches (a new size opens a font; a font folder changed is read again), and the X library's
    // data (XErrorDB, which names an X error, and the locale's files).
    std::vector<fs::path> folders_of_the_libraries()
    {
        std::vector<fs::path> folders { "/usr/share/X11" };
        append(folders, FcConfigGetConfigFiles(nullptr));
        append(folders, FcConfigGetConfigDirs(nullptr));
        append(folders, FcConfigGetFontDirs(nullptr));
        append(folders, FcConfigGetCacheDirs(nullptr));
#ifdef TAKTISCHE_ZEIT_SANITIZED
        // LeakSanitizer's tracer reads the process's maps and threads at exit, by their number
        // (procfs makes a process's folder anew, so a rule for /proc/self would not hold).
        folders.emplace_back("/proc");
#endif
        return folders;
    }

}

bool let_read_only_beneath(std::vector<fs::path> const& folders)
{
    int abi = landlock_abi();
    if (abi == 0)
        return false;
    RulesetAttributes attributes {};
    attributes.handled_access_fs = file_accesses(abi);
    if (abi >= 4)
        attributes.handled_access_net
            = LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
    if (abi >= 6)
        attributes.scoped = LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET | LANDLOCK_SCOPE_SIGNAL;
    Descriptor ruleset(
        static_cast<int>(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0)));
    if (ruleset.get() < 0)
        return false;
    auto const libraries = folders_of_the_libraries();
    for (auto const* list : { &folders, &libraries }) {
        for (auto const& folder : *list) {
            if (!let_read(ruleset.get(), folder))
                return false;
        }
    }
    return syscall(SYS_landlock_restrict_self, ruleset.get(), 0) == 0;
}

}
