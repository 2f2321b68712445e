// The window icon, end to end: the real program started in a working directory, with good and
// bad icon files, as built and as installed.

#include "support/environment_variable.h"
#include "support/file_contents.h"
#include "support/png_bytes.h"
#include "support/running_program.h"
#include "support/scratch_folder.h"
#include "toolkit/interp.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Last: its macros clash with names in the headers above.
#include <X11/Xlib.h>

namespace fs = std::filesystem;

namespace {

std::string const warning = "⚠️ Fehler beim Laden des Icons: ";

// Tcl's words for a directory, which version 9 changed.
char const* const a_directory
    = TCL_MAJOR_VERSION >= 9 ? "is a directory" : "illegal operation on a directory";

class Icon : public testing::Test {
protected:
    fs::path folder(std::string const& name)
    {
        fs::path path = scratch / name;
        fs::create_directories(path);
        return path;
    }

    // Starts the program in `directory` and checks that the clock comes up and its buttons work;
    // gives what it wrote on standard output meanwhile, and whether the window has an icon.
    std::pair<std::string, bool> start_and_choose_a_zone(fs::path const& program,
        fs::path const& directory, std::vector<std::string> const& arguments = {})
    {
        RunningProgram clock(program, directory, arguments);
        auto window = clock.wait_for_window();
        EXPECT_TRUE(window) << "no window; it wrote: " << clock.output() << clock.errors();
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

    // `reason` with the path of the icon file in place of "…".
    static std::string with_path(fs::path const& path, std::string reason)
    {
        if (auto at = reason.find("…"); at != std::string::npos)
            reason.replace(at, std::string("…").size(), path.string());
        return reason;
    }

    ScratchFolder scratch_folder { "icon_test" };
    fs::path const& scratch = scratch_folder.path;
};

TEST_F(Icon, GoodFileGivesTheWindowItsIconAndNoOutput)
{
    fs::path directory = folder("good");
    fs::copy_file(GOOD_ICON, directory / "tolvi.png");
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(icon);
}

// Packages and users make tolvi.png a link to the real file: the link is followed.
TEST_F(Icon, ALinkToAGoodFileGivesTheIcon)
{
    fs::path directory = folder("link");
    fs::create_symlink(GOOD_ICON, directory / "tolvi.png");
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(icon);
}

// The program keeps nothing large on the stack. Tk's fonts need more of it than the program
// itself: FreeType, loading the first glyphs through Xft, needs about 90 KiB.
TEST_F(Icon, StartsAndShowsItsWindowOnASmallStack)
{
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' frames take several times the stack";
#endif
    for (char const* icon_file : { "tolvi.png", "no_icon_here.png" }) {
        SCOPED_TRACE(icon_file);
        fs::path directory = folder(std::string("small_stack_") + icon_file);
        fs::copy_file(GOOD_ICON, directory / icon_file);
        auto [output, icon] = start_and_choose_a_zone(
            "/bin/sh", directory, { "-c", "ulimit -s 128 && exec \"$0\"", BUILT_PROGRAM });
        EXPECT_EQ(icon, std::string(icon_file) == "tolvi.png") << output;
    }
}

// A tolvi.png that the system calls regular but that has no data, as a link to /proc/kmsg:
// the start waits for it 2 seconds, then says so and goes on, where it waited for good.
TEST_F(Icon, AFileWithoutDataIsWaitedForABoundedTime)
{
    fs::path directory = folder("without_data");
    std::ofstream(scratch / "file-without-data") << "no PNG";
    fs::create_symlink(scratch / "file-without-data", directory / "tolvi.png");
    setenv("LD_PRELOAD", FILE_WITHOUT_DATA, 1);
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    unsetenv("LD_PRELOAD");
    expect_one_warning(output,
        with_path(
            directory / "tolvi.png", "couldn't read \"…\": it gave no data within 2 seconds"));
    EXPECT_FALSE(icon);
}

// One that gives its data a byte at a time, each soon after the one before: the 2 seconds are
// for all the waits together, not for each, or the start would wait for as long as data comes.
TEST_F(Icon, AFileThatTricklesIsWaitedForABoundedTimeInAll)
{
    fs::path directory = folder("trickling");
    std::ofstream(scratch / "file-that-trickles") << "no PNG";
    fs::create_symlink(scratch / "file-that-trickles", directory / "tolvi.png");
    fs::path const fifo = scratch / "trickle";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Both ends, so that neither waits for the other and the clock's end never sees an end.
    int const feed = open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(feed, 0);
    std::atomic<bool> fed_enough { false };
    std::thread feeder([&] {
        std::string const bytes = file_contents(GOOD_ICON);
        for (std::size_t at = 0; !fed_enough; at = (at + 1) % bytes.size()) {
            if (write(feed, &bytes[at], 1) != 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    setenv("LD_PRELOAD", FILE_WITHOUT_DATA, 1);
    setenv("TRICKLING_FROM", fifo.c_str(), 1);
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    unsetenv("TRICKLING_FROM");
    unsetenv("LD_PRELOAD");
    fed_enough = true;
    feeder.join();
    close(feed);
    expect_one_warning(output,
        with_path(
            directory / "tolvi.png", "couldn't read \"…\": its data did not end within 2 seconds"));
    EXPECT_FALSE(icon);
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

// The most pixels an icon may have for this X server to take it: it goes as one property of
// 32-bit items, width and height first, in one ChangeProperty request (6 units of 4 bytes, one
// more for the length of a big request).
std::uint64_t largest_icon_pixels()
{
    Display* display = XOpenDisplay(nullptr);
    std::uint64_t units = XExtendedMaxRequestSize(display);
    XCloseDisplay(display);
    return units - 6 - 1 - 2;
}

// A real PNG of `pixels` pixels, as nearly square as they divide, of one colour.
void write_png_of(fs::path const& path, std::uint64_t pixels)
{
    auto height = static_cast<std::uint64_t>(std::sqrt(double(pixels)));
    while (pixels % height != 0)
        --height;
    int const width = static_cast<int>(pixels / height);
    tk::Interp interp("icon-test");
    tk::Obj image = interp.eval(
        { "image", "create", "photo", "-width", width, "-height", static_cast<int>(height) });
    interp.eval({ image, "put", "#00ff00", "-to", 0, 0, width, static_cast<int>(height) });
    interp.eval({ image, "write", path.string(), "-format", "png" });
}

void write(fs::path const& path, std::string const& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The good icon with a comment chunk of `size` bytes after its header, which Tk's reader skips.
std::string good_png_with_comment(std::size_t size)
{
    std::string png = file_contents(GOOD_ICON);
    std::size_t const after_header = png_signature.size() + 4 + 4 + 13 + 4;
    return png.insert(after_header, png_chunk("tEXt", "Comment" + std::string(size, ' ')));
}

TEST_F(Icon, EveryBadFileGivesOneWarningAndTheClockRunsWithoutKeepingMemory)
{
    std::string const good_png = file_contents(GOOD_ICON);
    // The image data proper lies after the header: garbling it leaves a PNG that Tk cannot
    // decode and gives no reason for.
    std::string damaged = good_png;
    damaged.replace(100, 40, 40, 'x');
    std::string const largest = std::to_string(largest_icon_pixels());
    std::string const unrecognized = "couldn't recognize data in image file \"…\"";
    struct Case {
        char const* name;
        std::function<void(fs::path const&)> make;
        std::string reason; // "…" for the file's path
    };
    Case const cases[] = {
        { "missing", [](fs::path const&) {}, "couldn't open \"…\": no such file or directory" },
        { "empty", [](fs::path const& p) { write(p, ""); }, unrecognized },
        { "text", [](fs::path const& p) { write(p, "Dies ist kein Bild.\n"); }, unrecognized },
        { "truncated",
            [&](fs::path const& p) { write(p, good_png.substr(0, good_png.size() / 2)); },
            "unexpected end of file" },
        { "damaged", [&](fs::path const& p) { write(p, damaged); },
            "the image data in \"…\" is damaged" },
        { "directory", [](fs::path const& p) { fs::create_directory(p); },
            std::string("couldn't open \"…\": ") + a_directory },
        // Too large for one X request: refused before it is decoded.
        { "2048x2048", [](fs::path const& p) { write_png_of(p, 2048 * 2048); },
            "the image in \"…\" is 2048x2048 pixels, more than the window system takes as an "
            "icon ("
                + largest + " pixels)" },
        { "claims 30000x20000", [](fs::path const& p) { write(p, png_header_only(30000, 20000)); },
            "the image in \"…\" is 30000x20000 pixels, more than the window system takes as an "
            "icon ("
                + largest + " pixels)" },
        { "claims 4294967295 square",
            [](fs::path const& p) { write(p, png_header_only(0xffffffff, 0xffffffff)); },
            unrecognized },
        // Tk's reader skips a comment before the header and decodes the 16000x16000 it declares;
        // a check of the size at bytes 16 to 23 would read 16x16 in the comment.
        { "comment before a header claiming 16000x16000",
            [](fs::path const& p) {
                write(p,
                    png_signature + png_chunk("tEXt", std::string("\0\0\0\x10\0\0\0\x10", 8))
                        + png_chunk("IHDR", png_header_contents(16000, 16000)));
            },
            unrecognized },
        // Other formats that Tk would decode, with headers claiming huge images: not a PNG.
        { "GIF claiming 30000x30000",
            [](fs::path const& p) {
                write(
                    p, std::string("GIF89a\x30\x75\x30\x75\xf7\0\0", 13) + std::string(800, '\0'));
            },
            unrecognized },
        { "PPM claiming 30000x30000",
            [](fs::path const& p) { write(p, "P6\n30000 30000\n255\n" + std::string(3000, '\0')); },
            unrecognized },
        // No file to read: never opened for reading, so nothing blocks or spins.
        { "FIFO", [](fs::path const& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
            "couldn't open \"…\": not a regular file" },
        { "link to /dev/zero", [](fs::path const& p) { fs::create_symlink("/dev/zero", p); },
            "couldn't open \"…\": not a regular file" },
        { "claims a gigabyte",
            [](fs::path const& p) {
                write(p, "");
                fs::resize_file(p, 1L << 30);
            },
            "couldn't read \"…\": larger than an icon can be (16 MiB)" },
    };
    long baseline_kib = 0;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path icon = folder(c.name) / "tolvi.png";
        c.make(icon);
        RunningProgram clock(BUILT_PROGRAM, icon.parent_path());
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << "no window; it wrote: " << clock.output() << clock.errors();
        EXPECT_FALSE(clock.has_icon(*window));
        clock.click_zone_b(*window);
        ASSERT_TRUE(clock.wait_for_clock_face(*window)) << "the zone button did nothing";
        EXPECT_EQ(clock.output(), warning + with_path(icon, c.reason) + "\n");
        // No more memory than a clock without an icon file keeps, far within what decoding
        // any of these would take.
        long resident = clock.resident_kib();
        if (baseline_kib == 0)
            baseline_kib = resident;
        EXPECT_LT(resident, baseline_kib + 8 * 1024) << "KiB resident";
        EXPECT_EQ(clock.close(*window), 0);
    }
}

// The limit is the X server's: exactly as many pixels as one request can carry are taken; one
// more is refused before anything is decoded, not by the server.
TEST_F(Icon, TheLargestIconTheServerTakesIsGivenAndOnePixelMoreIsRefusedFirst)
{
    std::uint64_t const largest = largest_icon_pixels();
    fs::path directory = folder("largest");
    write_png_of(directory / "tolvi.png", largest);
    auto [output, icon] = start_and_choose_a_zone(BUILT_PROGRAM, directory);
    EXPECT_EQ(output, "");
    EXPECT_TRUE(icon);

    fs::path icon_path = folder("one_more") / "tolvi.png";
    write_png_of(icon_path, largest + 1);
    auto [refused, no_icon] = start_and_choose_a_zone(BUILT_PROGRAM, icon_path.parent_path());
    EXPECT_NE(refused.find("pixels, more than the window system takes as an icon ("
                  + std::to_string(largest) + " pixels)"),
        std::string::npos)
        << refused;
    EXPECT_FALSE(no_icon);
}

// Tcl's allocator ends the process when it gets no memory, and Tk decodes through it: under a
// limit on the address space an icon that cannot be had is refused before it is decoded, and
// one that can is given. The clock alone takes 29 MiB; decoding and keeping a 2048x2047 icon
// takes over 50 MiB more, and a file of 15 MiB twice that.
TEST_F(Icon, UnderALimitOnMemoryAnIconThatCannotBeHadIsRefusedAndTheClockRuns)
{
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' shadow memory does not fit under a limit on the address "
                    "space";
#endif
    std::string const limit = "--as=" + std::to_string(56 << 20);
    struct Case {
        char const* name;
        std::function<void(fs::path const&)> make;
        std::string reason; // nothing for an icon given
    };
    Case const cases[] = {
        { "good", [](fs::path const& p) { fs::copy_file(GOOD_ICON, p); }, "" },
        { "2048x2047", [](fs::path const& p) { write_png_of(p, 2048 * 2047); },
            "not enough free memory for the image in \"…\" (2048x2047 pixels)" },
        { "15 MiB", [](fs::path const& p) { write(p, good_png_with_comment(15 << 20)); },
            "not enough free memory for the image in \"…\" (" + std::to_string(WINDOW_ICON_SIZE)
                + "x" + std::to_string(WINDOW_ICON_SIZE) + " pixels)" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path icon = folder(c.name) / "tolvi.png";
        c.make(icon);
        RunningProgram clock("/usr/bin/prlimit", icon.parent_path(), { limit, BUILT_PROGRAM });
        auto window = clock.wait_for_window();
        ASSERT_TRUE(window) << "no window; it wrote: " << clock.output() << clock.errors();
        EXPECT_EQ(clock.has_icon(*window), c.reason.empty());
        clock.click_zone_b(*window);
        ASSERT_TRUE(clock.wait_for_clock_face(*window)) << clock.output() << clock.errors();
        if (c.reason.empty())
            EXPECT_EQ(clock.output(), "");
        else
            expect_one_warning(clock.output(), with_path(icon, c.reason));
        EXPECT_EQ(clock.close(*window), 0) << clock.errors();
    }
}

TEST_F(Icon, FolderNamesInTheSystemsEncodingAndAGoneWorkingDirectory)
{
    // Names come from the system as bytes; in the C locale a name that is not ASCII is no
    // text Tcl would read as the same name.
    EnvironmentVariable locale("LC_ALL", "C");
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
