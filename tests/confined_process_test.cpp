// A process under the running clock's filter (clock_window/confinement.h), without a window: the
// system calls themselves, each as the filter answers it, and fontconfig, which finds a font
// folder changed and cannot write its cache anew. The filter holds for good, so the confined
// part of each test runs in a child process, and the test's own process looks and cleans up.

#include "clock_window/confinement.h"
#include "support/scratch_folder.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <linux/openat2.h>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What `body` gives when run in a child process that confines itself first (after `before`).
std::string in_a_confined_child(
    std::function<std::string()> const& body, std::function<void()> const& before = [] {})
{
    int answer[2];
    if (pipe(answer) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        before();
        clock_window::confine_the_running_clock();
        auto text = body();
        _exit(write(answer[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0
                                                                                              : 1);
    }
    close(answer[1]);
    std::string text;
    char piece[256];
    for (ssize_t length; (length = read(answer[0], piece, sizeof piece)) > 0;)
        text.append(piece, static_cast<std::size_t>(length));
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += " (the child did not end well)";
    return text;
}

// 0 for a call that succeeded, else its errno.
int outcome(long result)
{
    return result < 0 ? errno : 0;
}

// 0 for a file that opened (closed again), else its errno.
int opened(int descriptor)
{
    return descriptor < 0 ? errno : (close(descriptor), 0);
}

// What the filter answers for a call it does not let through, and Landlock for a file outside
// the folders the clock reads (where the kernel has it; the read succeeds elsewhere).
constexpr int refused = ENOSYS;
bool const has_landlock = syscall(SYS_landlock_create_ruleset, nullptr, 0, 1U) > 0;
int const outside_the_folders = has_landlock ? EACCES : 0;

char const* const nowhere = "/nonexistent/taktische-zeit";
// A file the clock reads: a font, in a folder of the font library's configuration.
char const* const font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A file of the user's that the clock never reads.
char const* const elsewhere = "/etc/passwd";

// What the child has open from before it confines itself, as the clock has its X connection,
// standard output and a terminal.
struct OpenFromBefore {
    int terminal = -1; // the terminal end of a pseudo-terminal
    int memory = -1; // memfd_create's, 4096 bytes
    int stream = -1; // one end of a connected unix stream pair
    int pipe_end = -1; // the writing end of a pipe
    int font_file = -1; // the font, open to read

    void open_all()
    {
        int controller = posix_openpt(O_RDWR | O_NOCTTY);
        if (controller >= 0 && grantpt(controller) == 0 && unlockpt(controller) == 0)
            terminal = open(ptsname(controller), O_RDWR | O_NOCTTY);
        memory = memfd_create("confined", MFD_CLOEXEC);
        if (memory >= 0 && ftruncate(memory, 4096) != 0)
            memory = -1;
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0)
            stream = pair[0];
        int ends[2];
        if (pipe(ends) == 0)
            pipe_end = ends[1];
        font_file = open(font, O_RDONLY);
    }
};
OpenFromBefore from_before;

// A process made by a raw call: the child ends at once, the parent waits for it.
int made_a_process(long result)
{
    if (result == 0)
        _exit(0);
    return result < 0 ? errno : (waitpid(static_cast<pid_t>(result), nullptr, __WALL), 0);
}

// A mapping's outcome, unmapped again.
int mapped(void* address)
{
    return address == MAP_FAILED ? errno : (munmap(address, 4096), 0);
}

sockaddr_un abstract_address()
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, "\0taktische-zeit-test", 20);
    return address;
}

struct Call {
    char const* what;
    std::function<int()> attempt;
    int expected;
};

std::vector<Call> const calls = {
    // Programs and processes, each by its raw number too.
    { "execve", [] { return outcome(syscall(SYS_execve, "/bin/true", nullptr, nullptr)); },
        refused },
    { "execveat",
        [] { return outcome(syscall(SYS_execveat, AT_FDCWD, "/bin/true", nullptr, nullptr, 0)); },
        refused },
    { "fork", [] { return made_a_process(syscall(SYS_fork)); }, refused },
    { "vfork", [] { return made_a_process(syscall(SYS_vfork)); }, refused },
    // CLONE_VFORK: the child runs on the parent's stack until it ends.
    { "clone with CLONE_VM, not CLONE_THREAD",
        [] {
            return made_a_process(syscall(SYS_clone, CLONE_VM | CLONE_VFORK | SIGCHLD, 0, 0, 0, 0));
        },
        refused },
    { "glibc's fork",
        [] {
            pid_t child = fork();
            return made_a_process(child);
        },
        refused },
    { "posix_spawn",
        [] {
            pid_t child;
            char const* argv[] = { "true", nullptr };
            int error = posix_spawn(
                &child, "/bin/true", nullptr, nullptr, const_cast<char* const*>(argv), environ);
            return error ? error : (waitpid(child, nullptr, 0), 0);
        },
        refused },
    // glibc falls back to clone, which the filter can read, when clone3 says ENOSYS.
    { "clone3", [] { return outcome(syscall(SYS_clone3, nullptr, 0)); }, refused },
    { "a thread",
        [] {
            pthread_t thread;
            int error = pthread_create(
                &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
            return error ? error : pthread_join(thread, nullptr);
        },
        0 },
    { "unshare", [] { return outcome(syscall(SYS_unshare, CLONE_NEWUSER | CLONE_NEWNS)); },
        refused },

    // Files: read, never written.
    { "openat to read a font", [] { return opened(open(font, O_RDONLY)); }, 0 },
    { "open (the legacy call) to read a font",
        [] { return opened(static_cast<int>(syscall(SYS_open, font, O_RDONLY))); }, 0 },
    { "open (the legacy call) to write",
        [] { return outcome(syscall(SYS_open, "/dev/null", O_WRONLY)); }, refused },
    { "open (the legacy call) to create",
        [] { return outcome(syscall(SYS_open, nowhere, O_RDONLY | O_CREAT, 0600)); }, refused },
    { "openat to write",
        [] { return outcome(syscall(SYS_openat, AT_FDCWD, "/dev/null", O_WRONLY)); }, refused },
    { "openat to read and write",
        [] { return outcome(syscall(SYS_openat, AT_FDCWD, "/dev/null", O_RDWR)); }, refused },
    { "openat to create", [] { return outcome(open(nowhere, O_RDONLY | O_CREAT, 0600)); },
        refused },
    { "openat to empty", [] { return outcome(open(nowhere, O_RDONLY | O_TRUNC)); }, refused },
    { "openat to append", [] { return outcome(open(nowhere, O_RDONLY | O_APPEND)); }, refused },
    { "an unnamed file", [] { return outcome(open("/tmp", O_TMPFILE | O_RDWR, 0600)); }, refused },
    // Callers fall back to openat, whose flags the filter can read.
    { "openat2",
        [] {
            open_how how {};
            how.flags = O_RDONLY;
            return outcome(syscall(SYS_openat2, AT_FDCWD, font, &how, sizeof how));
        },
        refused },
    { "reading a file outside the clock's folders",
        [] { return opened(open(elsewhere, O_RDONLY)); }, outside_the_folders },
    { "creat", [] { return outcome(syscall(SYS_creat, nowhere, 0600)); }, refused },
    { "truncate", [] { return outcome(syscall(SYS_truncate, nowhere, 0)); }, refused },
    { "unlink", [] { return outcome(syscall(SYS_unlink, nowhere)); }, refused },
    { "unlinkat", [] { return outcome(syscall(SYS_unlinkat, AT_FDCWD, nowhere, 0)); }, refused },
    { "renameat2",
        [] { return outcome(syscall(SYS_renameat2, AT_FDCWD, nowhere, AT_FDCWD, nowhere, 0)); },
        refused },
    { "mkdir", [] { return outcome(syscall(SYS_mkdir, nowhere, 0700)); }, refused },
    { "symlink", [] { return outcome(syscall(SYS_symlink, nowhere, nowhere)); }, refused },
    { "link", [] { return outcome(syscall(SYS_link, nowhere, nowhere)); }, refused },
    { "chmod", [] { return outcome(syscall(SYS_chmod, nowhere, 0600)); }, refused },
    { "fchmodat2", [] { return outcome(syscall(452, AT_FDCWD, nowhere, 0600, 0)); }, refused },
    { "chown", [] { return outcome(syscall(SYS_chown, nowhere, 0, 0)); }, refused },
    { "utimensat", [] { return outcome(syscall(SYS_utimensat, AT_FDCWD, font, nullptr, 0)); },
        refused },
    { "setxattr",
        [] { return outcome(syscall(SYS_setxattr, font, "user.taktische-zeit", "x", 1, 0)); },
        refused },
    { "fsetxattr on a file open to read",
        [] {
            return outcome(
                syscall(SYS_fsetxattr, from_before.font_file, "user.taktische-zeit", "x", 1, 0));
        },
        refused },

    // Memory that is never code.
    { "memory to write",
        [] {
            return mapped(
                mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        },
        0 },
    { "mmap of code",
        [] {
            return mapped(
                mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        },
        refused },
    { "mmap of code from a memfd",
        [] {
            return mapped(
                mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE, from_before.memory, 0));
        },
        refused },
    { "mmap of code from a font file",
        [] {
            return mapped(
                mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE, from_before.font_file, 0));
        },
        refused },
    { "mprotect to code",
        [] {
            void* page
                = mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            int result = outcome(syscall(SYS_mprotect, page, 4096, PROT_READ | PROT_EXEC));
            munmap(page, 4096);
            return result;
        },
        refused },
    { "mprotect of a memfd's mapping to code",
        [] {
            void* page = mmap(nullptr, 4096, PROT_READ, MAP_SHARED, from_before.memory, 0);
            int result = outcome(syscall(SYS_mprotect, page, 4096, PROT_READ | PROT_EXEC));
            munmap(page, 4096);
            return result;
        },
        refused },
    { "memfd_create", [] { return outcome(syscall(SYS_memfd_create, "made", 0)); }, refused },

    // Other processes and the system.
    { "a signal to itself", [] { return outcome(syscall(SYS_kill, getpid(), 0)); }, 0 },
    { "a signal to one of its threads",
        [] { return outcome(syscall(SYS_tgkill, getpid(), gettid(), 0)); }, 0 },
    { "kill of another process", [] { return outcome(syscall(SYS_kill, getppid(), 0)); }, refused },
    { "kill of its process group", [] { return outcome(syscall(SYS_kill, 0, 0)); }, refused },
    { "tgkill of another process",
        [] { return outcome(syscall(SYS_tgkill, getppid(), getppid(), 0)); }, refused },
    { "tkill of another process", [] { return outcome(syscall(SYS_tkill, getppid(), 0)); },
        refused },
    { "process_vm_writev",
        [] {
            char byte = 0;
            iovec local { &byte, 1 }, remote { &byte, 1 };
            return outcome(syscall(SYS_process_vm_writev, getppid(), &local, 1, &remote, 1, 0));
        },
        refused },
    { "process_vm_readv",
        [] {
            char byte = 0;
            iovec local { &byte, 1 }, remote { &byte, 1 };
            return outcome(syscall(SYS_process_vm_readv, getppid(), &local, 1, &remote, 1, 0));
        },
        refused },
    { "a limit read",
        [] {
            rlimit limit;
            return outcome(getrlimit(RLIMIT_NOFILE, &limit));
        },
        0 },
    { "a limit of another process set",
        [] {
            rlimit limit { 1, 1 };
            return outcome(syscall(SYS_prlimit64, getppid(), RLIMIT_CPU, &limit, nullptr));
        },
        refused },
    { "setpriority", [] { return outcome(syscall(SYS_setpriority, PRIO_PROCESS, getppid(), 19)); },
        refused },
    { "sched_setaffinity",
        [] {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(0, &one);
            return outcome(syscall(SYS_sched_setaffinity, getppid(), sizeof one, &one));
        },
        refused },
    { "a message queue",
        [] {
            return outcome(
                syscall(SYS_mq_open, "taktische-zeit", O_RDONLY | O_CREAT, 0600, nullptr));
        },
        refused },
    { "SysV shared memory", [] { return outcome(syscall(SYS_shmget, IPC_PRIVATE, 4096, 0600)); },
        refused },
    { "a key", [] { return outcome(syscall(SYS_add_key, "user", "taktische-zeit", "x", 1, -2)); },
        refused },
    {
        "ptrace", [] { return outcome(syscall(SYS_ptrace, PTRACE_PEEKDATA, getppid(), 0, 0)); },
#ifdef SANITIZED_BUILD
        ESRCH // LeakSanitizer's tracer needs it; the parent is not traced
#else
        refused
#endif
    },
    { "personality", [] { return outcome(syscall(SYS_personality, 0xffffffff)); }, refused },
    { "io_uring", [] { return outcome(syscall(SYS_io_uring_setup, 1, nullptr)); }, refused },

    // The terminal: its settings read, nothing pushed into it, nothing changed.
    { "TCGETS",
        [] {
            termios modes;
            return outcome(ioctl(from_before.terminal, TCGETS, &modes));
        },
        0 },
    { "FIONREAD",
        [] {
            int waiting;
            return outcome(ioctl(from_before.terminal, FIONREAD, &waiting));
        },
        0 },
    { "TIOCSTI",
        [] {
            char byte = 'x';
            return outcome(syscall(SYS_ioctl, from_before.terminal, TIOCSTI, &byte));
        },
        refused },
    { "TIOCLINUX",
        [] {
            char subcode = 2;
            return outcome(syscall(SYS_ioctl, from_before.terminal, TIOCLINUX, &subcode));
        },
        refused },
    // TIOCSTI's number with bits above the 32 that the kernel reads.
    { "TIOCSTI with high bits",
        [] {
            char byte = 'x';
            return outcome(
                syscall(SYS_ioctl, from_before.terminal, 0xffffffff00000000UL | TIOCSTI, &byte));
        },
        refused },
    { "TCSETS",
        [] {
            termios modes {};
            ioctl(from_before.terminal, TCGETS, &modes);
            return outcome(syscall(SYS_ioctl, from_before.terminal, TCSETS, &modes));
        },
        refused },
    { "TIOCSPGRP",
        [] {
            pid_t group = getpid();
            return outcome(syscall(SYS_ioctl, from_before.terminal, TIOCSPGRP, &group));
        },
        refused },
    { "FS_IOC_SETFLAGS",
        [] {
            int flags = 0;
            return outcome(syscall(SYS_ioctl, from_before.font_file, FS_IOC_SETFLAGS, &flags));
        },
        refused },

    // Descriptors: their flags got and set, nothing else.
    { "O_NONBLOCK set",
        [] {
            int flags = fcntl(from_before.pipe_end, F_GETFL);
            return flags < 0 ? errno
                             : outcome(fcntl(from_before.pipe_end, F_SETFL, flags | O_NONBLOCK));
        },
        0 },
    { "FD_CLOEXEC set", [] { return outcome(fcntl(from_before.pipe_end, F_SETFD, FD_CLOEXEC)); },
        0 },
    { "F_DUPFD", [] { return outcome(syscall(SYS_fcntl, from_before.pipe_end, F_DUPFD, 0)); },
        refused },
    { "F_SETOWN",
        [] { return outcome(syscall(SYS_fcntl, from_before.pipe_end, F_SETOWN, getppid())); },
        refused },

    // Connections: those it has, and no new one.
    { "writing to a pipe it has", [] { return outcome(write(from_before.pipe_end, "x", 1)); }, 0 },
    { "sendto on a connected socket",
        [] { return outcome(syscall(SYS_sendto, from_before.stream, "x", 1, 0, nullptr, 0)); }, 0 },
    { "sendmsg on a connected socket",
        [] {
            char byte = 'x';
            iovec data { &byte, 1 };
            msghdr message {};
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            return outcome(syscall(SYS_sendmsg, from_before.stream, &message, 0));
        },
        0 },
    { "sendto with an address",
        [] {
            auto address = abstract_address();
            return outcome(
                syscall(SYS_sendto, from_before.stream, "x", 1, 0, &address, sizeof address));
        },
        refused },
    // The kernel refuses it on a connected socket; an unconnected one cannot be made.
    { "sendmsg with an address",
        [] {
            auto address = abstract_address();
            char byte = 'x';
            iovec data { &byte, 1 };
            msghdr message {};
            message.msg_name = &address;
            message.msg_namelen = sizeof address;
            message.msg_iov = &data;
            message.msg_iovlen = 1;
            return outcome(syscall(SYS_sendmsg, from_before.stream, &message, 0));
        },
        EISCONN },
    { "socketpair",
        [] {
            int pair[2];
            return outcome(syscall(SYS_socketpair, AF_UNIX, SOCK_DGRAM, 0, pair));
        },
        refused },
    { "a socket", [] { return outcome(syscall(SYS_socket, AF_UNIX, SOCK_DGRAM, 0)); }, refused },
    { "a network socket", [] { return outcome(socket(AF_INET, SOCK_STREAM, 0)); }, refused },
#ifdef __x86_64__
    // The same kernel's other ABIs: i386's getpid through int 0x80, and x32's.
    { "i386's getpid",
        [] {
            long result;
            asm volatile("int $0x80" : "=a"(result) : "a"(20L) : "memory");
            return result < 0 ? static_cast<int>(-result) : 0;
        },
        refused },
    { "x32's getpid", [] { return outcome(syscall(0x40000000 | SYS_getpid)); }, refused },
#endif
};

TEST(ConfinedProcess, RefusesEachCallItShouldAndNoOther)
{
    auto answers = in_a_confined_child(
        [] {
            std::string text;
            for (auto const& call : calls)
                text += std::to_string(call.attempt()) + " ";
            return text;
        },
        [] { from_before.open_all(); });
    std::istringstream words(answers);
    for (auto const& call : calls) {
        int error = -1;
        words >> error;
        EXPECT_EQ(error, call.expected)
            << call.what << ": " << std::strerror(error) << " (" << answers << ")";
    }
}

// With no descriptor left for Landlock's ruleset, the filter alone, but the filter all the same.
TEST(ConfinedProcess, WithNoDescriptorLeftForLandlockTheFilterStillHolds)
{
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
    auto answer = in_a_confined_child(
        [] {
            return std::to_string(outcome(syscall(SYS_execve, "/bin/true", nullptr, nullptr))) + " "
                + std::to_string(outcome(syscall(SYS_kill, getppid(), 0)));
        },
        [] {
            FcInit();
            int lowest_free = dup(0);
            close(lowest_free);
            rlimit limit {};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = static_cast<rlim_t>(lowest_free);
            setrlimit(RLIMIT_NOFILE, &limit);
        });
    EXPECT_EQ(answer, std::to_string(refused) + " " + std::to_string(refused));
}

int fonts_known()
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    int count = fonts ? fonts->nfont : -1;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return count;
}

// The files in `folder`, with their sizes.
std::map<std::string, std::uintmax_t> files_in(fs::path const& folder)
{
    std::map<std::string, std::uintmax_t> files;
    for (auto const& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = entry.file_size();
    return files;
}

TEST(ConfinedProcess, FontconfigFindsANewFontWithoutWritingItsCache)
{
    ScratchFolder folder("confined_fontconfig");
    auto fonts = folder.path / "fonts";
    auto cache = folder.path / "cache";
    fs::create_directories(fonts);
    fs::create_directories(cache);
    fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fonts / "DejaVuSans.ttf");
    auto configuration = folder.path / "fonts.conf";
    std::ofstream(configuration) << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << fonts.string()
                                 << "</dir>\n<cachedir>" << cache.string()
                                 << "</cachedir>\n<config><rescan><int>1</int></rescan></config>\n"
                                 << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
    int before = 0;
    std::map<std::string, std::uintmax_t> cache_before;
    auto answer = in_a_confined_child(
        [&] {
            bool up_to_date = FcConfigUptoDate(nullptr);
            int after = fonts_known();
            bool cache_unchanged = files_in(cache) == cache_before;
            bool writes_refused = !std::ofstream(folder.path / "written");
            return std::to_string(before) + " " + std::to_string(up_to_date) + " "
                + std::to_string(after) + " " + std::to_string(cache_unchanged) + " "
                + std::to_string(writes_refused);
        },
        [&] {
            FcInit();
            auto looked_at = std::time(nullptr);
            before = fonts_known();
            cache_before = files_in(cache);
            // Fontconfig counts in whole seconds, and looks again once a second at most: a second
            // later, the folder is newer than its look.
            while (std::time(nullptr) <= looked_at)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            fs::copy_file(
                "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", fonts / "DejaVuSerif.ttf");
        });
    unsetenv("FONTCONFIG_FILE");
    // One font, then a look that finds the folder changed, two fonts, the cache as it was, and
    // no file written.
    EXPECT_EQ(answer, "1 0 2 1 1");
    EXPECT_FALSE(fs::exists(folder.path / "written"));
}

}
