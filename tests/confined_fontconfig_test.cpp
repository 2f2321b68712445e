// Fontconfig in a process under the running clock's filter (clock_window/confinement.h): when it
// finds a font folder changed, it rebuilds what it knows and would write its cache anew; under
// the filter it cannot, and goes on with the fonts it read. The filter holds for good, so the
// confined part runs in a child process, and the test's own process cleans up.

#include "clock_window/confinement.h"
#include "support/scratch_folder.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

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

    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    pid_t child = fork();
    if (child == 0) {
        close(answer[0]);
        FcInit();
        auto looked_at = std::time(nullptr);
        int before = fonts_known();
        auto cache_before = files_in(cache);
        // Fontconfig counts in whole seconds, and looks again once a second at most: a second
        // later, the folder is newer than its look.
        while (std::time(nullptr) <= looked_at)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        fs::copy_file(
            "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", fonts / "DejaVuSerif.ttf");
        clock_window::confine_the_running_clock();
        bool up_to_date = FcConfigUptoDate(nullptr);
        int after = fonts_known();
        bool cache_unchanged = files_in(cache) == cache_before;
        bool writes_refused = !std::ofstream(folder.path / "written");
        char text[64];
        int length = std::snprintf(text, sizeof text, "%d %d %d %d %d", before, up_to_date, after,
            cache_unchanged, writes_refused);
        _exit(write(answer[1], text, length) == length ? 0 : 1);
    }
    close(answer[1]);
    char text[64] {};
    auto length = read(answer[0], text, sizeof text - 1);
    close(answer[0]);
    int status = 0;
    waitpid(child, &status, 0);
    unsetenv("FONTCONFIG_FILE");
    ASSERT_GT(length, 0);
    // One font, then a look that finds the folder changed, two fonts, the cache as it was, and
    // no file written.
    EXPECT_EQ(std::string(text), "1 0 2 1 1");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_FALSE(fs::exists(folder.path / "written"));
}

}
