// The window icon, end to end: the real program started in a working directory, with good and
// bad icon files, as built and as installed.

#include "support/running_program.h"
#include "toolkit/interp.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::string const warning = "⚠️ Fehler beim Laden des Icons: ";

class Icon : public testing::Test {
protected:
    void SetUp() override
    {
        scratch = fs::path(testing::TempDir()) / ("icon_test_" + std::to_string(getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
    }
    void TearDown() override { fs::remove_all(scratch); }

    fs::path folder(std::string const& name)
    {
        fs::path path = scratch / name;
        fs::create_directories(path);
        return path;
    }

    // Starts the program in `directory` and checks that the clock comes up and its buttons work;
    // gives what it wrote on standard output meanwhile, and whether the window has an icon.
    std::pair<std::string, bool> start_and_choose_a_zone(
        fs::path const& program, fs::path const& directory)
    {
        RunningProgram clock(program, directory);
        auto window = clock.wait_for_window();
        EXPECT_TRUE(window) << "no window; it wrote: " << clock.output();
        if (!window)
            return { clock.output(), false };
        bool icon = clock.has_icon(*window);
        clock.click_zone_b(*window);
        EXPECT_TRUE(clock.wait_for_clock_face(*window)) << "the zone button did nothing";
        EXPECT_FALSE(clock.has_exited());
        std::string output = clock.output();
        EXPECT_EQ(clock.close(*window), 0) << "closing the window ends the program";
        return { output, icon };
    }

    static void expect_one_warning(std::string const& output, std::string const& reason)
    {
        ASSERT_EQ(output.rfind(warning, 0), 0u) << output;
        ASSERT_EQ(output.back(), '\n');
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line only: " << output;
        EXPECT_NE(output.find(reason), std::string::npos) << output;
    }

    fs::path scratch;
};

TEST_F(Icon, GoodFileGivesTheWindowItsIconAndNoOutput)
{
    fs::path directory = folder("good");
    fs::copy_file(GOOD_ICON, directory / "tolvi.png");
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(icon);
}

TEST_F(Icon, ClosingTheSelectionScreenEndsTheProgramWithoutDrawing)
{
    fs::path directory = folder("closed");
    fs::copy_file(GOOD_ICON, directory / "tolvi.png");
    RunningProgram clock(BUILT_PROGRAM, directory);
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window);
    EXPECT_EQ(clock.close(*window), 0);
    EXPECT_EQ(clock.output(), "");
}

// A PNG too large for an X request: it loads as an image, and the server refuses it.
void write_huge_png(fs::path const& path)
{
    tk::Interp interp("icon-test");
    tk::Obj image = interp.eval({ "image", "create", "photo", "-width", 2048, "-height", 2048 });
    interp.eval({ image, "put", "#00ff00", "-to", 0, 0, 2048, 2048 });
    interp.eval({ image, "write", path.string(), "-format", "png" });
}

TEST_F(Icon, EveryBadFileGivesOneWarningAndTheClockRuns)
{
    std::string good_png;
    {
        std::ifstream good(GOOD_ICON, std::ios::binary);
        good_png.assign(std::istreambuf_iterator<char>(good), {});
    }
    struct Case {
        char const* name;
        std::function<void(fs::path const&)> make;
        char const* reason;
    };
    Case const cases[] = {
        { "missing", [](fs::path const&) {}, "no such file or directory" },
        { "text", [](fs::path const& p) { std::ofstream(p) << "Dies ist kein Bild.\n"; },
            "couldn't recognize data" },
        { "truncated",
            [&](fs::path const& p) {
                std::ofstream(p, std::ios::binary) << good_png.substr(0, good_png.size() / 2);
            },
            "end of file" },
        { "directory", [](fs::path const& p) { fs::create_directory(p); }, "tolvi.png" },
        { "huge", write_huge_png, "BadLength" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path directory = folder(c.name);
        c.make(directory / "tolvi.png");
        auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
        expect_one_warning(output, c.reason);
        EXPECT_FALSE(icon);
    }
}

class InstalledIcon : public Icon {
protected:
    // A copy of the installed tree under a prefix of its own.
    fs::path install_copy()
    {
        fs::path prefix = scratch / "prefix";
        fs::copy(INSTALLED_PREFIX, prefix, fs::copy_options::recursive);
        return prefix;
    }
};

TEST_F(InstalledIcon, LooksOnlyInItsOwnResourceDirectory)
{
    fs::path prefix = install_copy();
    fs::path program = prefix / "bin" / "taktische-zeit";

    // Installed icon present, none in the working directory: the icon is set.
    auto [quiet, icon] = start_and_choose_a_zone(program, folder("empty"));
    EXPECT_EQ(quiet, "");
    EXPECT_TRUE(icon);

    // Installed icon gone, a good one in the working directory: that one is not taken.
    fs::remove(prefix / "share" / "taktische-zeit" / "tolvi.png");
    fs::path directory = folder("with_icon");
    fs::copy_file(GOOD_ICON, directory / "tolvi.png");
    auto [output, no_icon] = start_and_choose_a_zone(program, directory);
    expect_one_warning(output, (prefix / "share" / "taktische-zeit" / "tolvi.png").string());
    EXPECT_FALSE(no_icon);
}

}
