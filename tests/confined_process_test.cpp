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
#include <linux/openat2.h>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/personality.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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

char const* const nowhere = "/nonexistent/taktische-zeit";

struct Call {
    char const* what;
    std::function<int()> attempt;
    int expected;
};

std::vector<Call> const calls = {
    { "a thread",
        [] {
            pthread_t thread;
            int error = pthread_create(
                &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr);
            return error ? error : pthread_join(thread, nullptr);
        },
        0 },
    // glibc falls back to clone, which the filter can read, when clone3 says ENOSYS.
    { "clone3", [] { return outcome(syscall(SYS_clone3, nullptr, 0)); }, ENOSYS },
    { "fork",
        [] {
            pid_t child = fork();
            if (child == 0)
                _exit(0);
            return child < 0 ? errno : (waitpid(child, nullptr, 0), 0);
        },
        EPERM },
    { "posix_spawn",
        [] {
            pid_t child;
            char const* argv[] = { "true", nullptr };
            int error = posix_spawn(
                &child, "/bin/true", nullptr, nullptr, const_cast<char* const*>(argv), environ);
            return error ? error : (waitpid(child, nullptr, 0), 0);
        },
        EPERM },
    { "execve",
        [] {
            char* none[] = { nullptr };
            return outcome(execve(nowhere, none, none));
        },
        EPERM },
    { "open to read", [] { return outcome(close(open("/proc/self/status", O_RDONLY))); }, 0 },
    { "open to write", [] { return outcome(open("/dev/null", O_WRONLY)); }, EPERM },
    { "open to read and write", [] { return outcome(open("/dev/null", O_RDWR)); }, EPERM },
    { "open to create", [] { return outcome(open(nowhere, O_RDONLY | O_CREAT, 0600)); }, EPERM },
    { "open to empty", [] { return outcome(open(nowhere, O_RDONLY | O_TRUNC)); }, EPERM },
    { "an unnamed file", [] { return outcome(open("/tmp", O_TMPFILE | O_RDWR, 0600)); }, EPERM },
    // Callers fall back to openat, whose flags the filter can read.
    { "openat2",
        [] {
            open_how how {};
            how.flags = O_RDONLY;
            return outcome(syscall(SYS_openat2, AT_FDCWD, "/proc/self/status", &how, sizeof how));
        },
        ENOSYS },
    { "creat", [] { return outcome(creat(nowhere, 0600)); }, EPERM },
    { "truncate", [] { return outcome(truncate(nowhere, 0)); }, EPERM },
    { "unlink", [] { return outcome(unlink(nowhere)); }, EPERM },
    { "rename", [] { return outcome(rename(nowhere, nowhere)); }, EPERM },
    { "mkdir", [] { return outcome(mkdir(nowhere, 0700)); }, EPERM },
    { "symlink", [] { return outcome(symlink(nowhere, nowhere)); }, EPERM },
    { "link", [] { return outcome(link(nowhere, nowhere)); }, EPERM },
    { "chmod", [] { return outcome(chmod(nowhere, 0600)); }, EPERM },
    { "fchmodat2", [] { return outcome(syscall(452, AT_FDCWD, nowhere, 0600, 0)); }, EPERM },
    { "chown", [] { return outcome(chown(nowhere, 0, 0)); }, EPERM },
    // A descriptor open for writing from before, as a library's shared memory is.
    { "ftruncate of memory",
        [] {
            int memory = memfd_create("confined", MFD_CLOEXEC);
            return memory < 0 ? errno : outcome(ftruncate(memory, 4096));
        },
        0 },
    { "a socket", [] { return outcome(socket(AF_UNIX, SOCK_STREAM, 0)); }, EPERM },
    { "a network socket", [] { return outcome(socket(AF_INET, SOCK_STREAM, 0)); }, EPERM },
    { "io_uring", [] { return outcome(syscall(SYS_io_uring_setup, 1, nullptr)); }, EPERM },
    // Without the filter the kernel says ESRCH: the parent is not traced.
    {
        "ptrace", [] { return outcome(ptrace(PTRACE_PEEKDATA, getppid(), nullptr, nullptr)); },
#ifdef SANITIZED_BUILD
        ESRCH // LeakSanitizer's tracer needs it
#else
        EPERM
#endif
    },
    { "personality", [] { return outcome(personality(0xffffffff)); }, EPERM },
#ifdef __x86_64__
    // The same kernel's other ABIs: i386's getpid through int 0x80, and x32's.
    { "i386's getpid",
        [] {
            long result;
            asm volatile("int $0x80" : "=a"(result) : "a"(20L) : "memory");
            return result < 0 ? static_cast<int>(-result) : 0;
        },
        EPERM },
    { "x32's getpid", [] { return outcome(syscall(0x40000000 | SYS_getpid)); }, EPERM },
#endif
};

TEST(ConfinedProcess, RefusesEachCallItShouldAndNoOther)
{
    auto answers = in_a_confined_child([] {
        std::string text;
        for (auto const& call : calls)
            text += std::to_string(call.attempt()) + " ";
        return text;
    });
    std::istringstream words(answers);
    for (auto const& call : calls) {
        int error = -1;
        words >> error;
        EXPECT_EQ(error, call.expected)
            << call.what << ": " << std::strerror(error) << " (" << answers << ")";
    }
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
