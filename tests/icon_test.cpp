// The window icon, end to end: the real program started in a working directory, with good and
// bad icon files, as built and as installed.

#include "support/running_program.h"
#include "toolkit/interp.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

std::string const warning = "⚠️ Fehler beim Laden des Icons: ";

// The reasons in Tcl's and Tk's words, which version 9 changed for these two.
char const* const not_a_png = TCL_MAJOR_VERSION >= 9 ? "data stream does not have a PNG signature"
                                                     : "couldn't recognize image data";
char const* const a_directory
    = TCL_MAJOR_VERSION >= 9 ? "is a directory" : "illegal operation on a directory";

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

std::string file_contents(fs::path const& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A PNG that is only a header declaring `width` by `height` pixels.
std::string png_header(std::uint32_t width, std::uint32_t height)
{
    std::string png = "\x89PNG\r\n\x1a\n";
    png += std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t number : { width, height }) {
        for (int shift : { 24, 16, 8, 0 })
            png += static_cast<char>(number >> shift & 0xff);
    }
    png += std::string("\x08\x06\0\0\0", 5); // 8 bits, RGBA, the rest as usual
    return png + std::string(4, '\0'); // a wrong checksum: nothing may get as far as that
}

void write(fs::path const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(Icon, EveryBadFileGivesOneWarningAndTheClockRunsWithoutKeepingMemory)
{
    std::string const good_png = file_contents(GOOD_ICON);
    // The image data proper lies after the header: garbling it leaves a PNG that Tk cannot
    // decode and gives no reason for.
    std::string damaged = good_png;
    damaged.replace(100, 40, 40, 'x');
    struct Case {
        char const* name;
        std::function<void(fs::path const&)> make;
        char const* reason;
    };
    Case const cases[] = {
        { "missing", [](fs::path const&) {}, "no such file or directory" },
        { "text", [](fs::path const& p) { write(p, "Dies ist kein Bild.\n"); }, not_a_png },
        { "truncated",
            [&](fs::path const& p) { write(p, good_png.substr(0, good_png.size() / 2)); },
            "unexpected end of image data" },
        { "damaged", [&](fs::path const& p) { write(p, damaged); }, "the image data is damaged" },
        { "directory", [](fs::path const& p) { fs::create_directory(p); }, a_directory },
        // Too large for one X request: refused before it is decoded.
        { "huge", write_huge_png, "more than the window system takes as an icon" },
        { "claims 30000x30000", [](fs::path const& p) { write(p, png_header(30000, 30000)); },
            "30000x30000 pixels, more than the window system takes" },
        { "claims 4294967295 square",
            [](fs::path const& p) { write(p, png_header(0xffffffff, 0xffffffff)); },
            "more than the window system takes" },
        // Other formats that Tk would decode, with headers claiming huge images: not a PNG.
        { "GIF claiming 30000x30000",
            [](fs::path const& p) {
                write(
                    p, std::string("GIF89a\x30\x75\x30\x75\xf7\0\0", 13) + std::string(800, '\0'));
            },
            not_a_png },
        { "PPM claiming 30000x30000",
            [](fs::path const& p) { write(p, "P6\n30000 30000\n255\n" + std::string(3000, '\0')); },
            not_a_png },
        // No file to read: never opened for reading, so nothing blocks or spins.
        { "FIFO", [](fs::path const& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
            "not a regular file" },
        { "link to /dev/zero", [](fs::path const& p) { fs::create_symlink("/dev/zero", p); },
            "not a regular file" },
        { "claims a gigabyte",
            [](fs::path const& p) {
                write(p, "");
                fs::resize_file(p, 1L << 30);
            },
            "larger than an icon can be" },
    };
    long baseline_kib = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path directory = folder(c.name);
        c.make(directory / "tolvi.png");
        RunningProgram clock(BUILT_PROGRAM, directory);
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << "no window; it wrote: " << clock.output();
        EXPECT_FALSE(clock.has_icon(*window));
        clock.click_zone_b(*window);
        ASSERT_TRUE(clock.wait_for_clock_face(*window)) << "the zone button did nothing";
        expect_one_warning(clock.output(), c.reason);
        // No more memory than a clock without an icon file keeps, far within what decoding
        // any of these would take.
        long resident = clock.resident_kib();
        if (baseline_kib == 0)
            baseline_kib = resident;
        EXPECT_LT(resident, baseline_kib + 8 * 1024) << "KiB resident";
        EXPECT_EQ(clock.close(*window), 0);
    }
}

TEST_F(Icon, FolderNamesInTheSystemsEncodingAndAGoneWorkingDirectory)
{
    // Names come from the system as bytes; in the C locale a name that is not ASCII is no
    // text Tcl would read as the same name.
    setenv("LC_ALL", "C", 1);
    fs::path directory = folder("\xc3\x9c"
                                "bung-\xc3\xa4");
    fs::copy_file(GOOD_ICON, directory / "tolvi.png");
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(icon);

    fs::path gone = folder("gone");
    fs::copy_file(GOOD_ICON, gone / "tolvi.png");
    RunningProgram clock("/bin/sh", gone,
        { "-c", "cd \"$1\" && rm -r \"$1\" && exec \"$0\"", BUILT_PROGRAM, gone.string() });
    auto window = clock.wait_for_window();
    ASSERT_TRUE(window) << clock.errors();
    expect_one_warning(clock.output(), "couldn't find the working directory: no such file");
    EXPECT_EQ(clock.close(*window), 0);
    unsetenv("LC_ALL");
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
