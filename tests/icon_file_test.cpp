// Reading the icon file and its PNG header, without the toolkit: the bound on its size, files
// that are no regular file, and headers that are not what they must be.

#include "resources/icon_file.h"
#include "resources/icon_memory.h"
#include "resources/regular_file.h"
#include "support/png_bytes.h"
#include "support/scratch_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <pthread.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

class IconFile : public testing::Test {
protected:
    fs::path file_of(std::uintmax_t size)
    {
        fs::path path = scratch / ("file_of_" + std::to_string(size));
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
        return path;
    }

    // The reason read_regular_file gives for not reading `path`; empty when it read it.
    static std::string refusal(fs::path const& path, std::uintmax_t max_bytes)
    {
        try {
            resources::read_regular_file(path, max_bytes);
            return "";
        } catch (std::runtime_error const& error) {
            return error.what();
        }
    }

    ScratchFolder scratch_folder { "icon_file_test" };
    fs::path const& scratch = scratch_folder.path;
};

TEST_F(IconFile, ReadsUpToItsBoundAndNotOneByteMore)
{
    std::uintmax_t const bound = resources::largest_icon_file;
    EXPECT_EQ(resources::read_regular_file(file_of(bound), bound).size(), bound);
    fs::path over = file_of(bound + 1);
    EXPECT_EQ(refusal(over, bound),
        "couldn't read \"" + over.string() + "\": larger than an icon can be (16 MiB)");
}

// The size a file claims may be less than it holds, as for the files of /proc, whose size is
// 0: it is read to its end, and refused when what it holds is over the bound, never cut off at
// the bound.
TEST_F(IconFile, ReadsToTheEndWhateverSizeTheFileClaims)
{
    fs::path const maps = "/proc/self/maps";
    ASSERT_LT(fs::file_size(maps), 100u);
    std::string const whole = resources::read_regular_file(maps, 1 << 20);
    EXPECT_GT(whole.size(), 100u);
    EXPECT_EQ(whole.back(), '\n');
    EXPECT_EQ(refusal(maps, 100),
        "couldn't read \"" + maps.string() + "\": larger than an icon can be (100 bytes)");
}

TEST_F(IconFile, TellsTheBoundInItsOwnUnit)
{
    struct Case {
        std::uintmax_t bound;
        char const* words;
    };
    for (auto [bound, words] : { Case { 16 << 20, "16 MiB" }, Case { 512 << 10, "512 KiB" },
             Case { 1000, "1000 bytes" }, Case { (1 << 20) + 1, "1048577 bytes" } }) {
        SCOPED_TRACE(words);
        EXPECT_NE(refusal(file_of(bound + 1), bound).find(std::string("(") + words + ")"),
            std::string::npos);
    }
}

// Reading keeps nothing large on the stack: it reads the largest icon file on a thread with a
// stack of 64 KiB, which a buffer of that size on it would overflow (ending the test with
// SIGSEGV).
TEST_F(IconFile, ReadsOnASmallStack)
{
    fs::path const file = file_of(resources::largest_icon_file);
    std::size_t read = 0;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 64 * 1024), 0);
    struct Reading {
        fs::path const& file;
        std::size_t& read;
    } reading { file, read };
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* data) -> void* {
                      auto& reading = *static_cast<Reading*>(data);
                      reading.read
                          = resources::read_regular_file(reading.file, resources::largest_icon_file)
                                .size();
                      return nullptr;
                  },
                  &reading),
        0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(read, resources::largest_icon_file);
}

// A FIFO with a writer waiting for a reader: opening it for reading would let the writer go on.
TEST_F(IconFile, AFifoIsNeverOpened)
{
    fs::path fifo = scratch / "tolvi.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    pid_t writer = fork();
    if (writer == 0) {
        open(fifo.c_str(), O_WRONLY); // returns only once a reader has opened the FIFO
        _exit(0);
    }
    std::this_thread::sleep_for(milliseconds(100)); // the writer is in open() by now
    EXPECT_EQ(refusal(fifo, resources::largest_icon_file),
        "couldn't open \"" + fifo.string() + "\": not a regular file");
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the writer got a reader";
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
}

TEST(PngHeader, GivesWidthAndHeightOfAWellFormedHeader)
{
    auto header = resources::png_header(
        png_signature + png_chunk("IHDR", png_header_contents(3000, 20, 16, 2)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, 3000u);
    EXPECT_EQ(header->height, 20u);
    EXPECT_EQ(header->bit_depth, 16);
    EXPECT_EQ(header->colour_type, 2);
    EXPECT_TRUE(resources::png_header(
        png_signature + png_chunk("IHDR", png_header_contents(0x7fffffff, 1, 1, 3, 0, 0, 1))));
}

TEST(PngHeader, NothingUnlessTheFirstChunkIsAWellFormedHeader)
{
    std::string const good = png_header_contents(16000, 16000);
    std::string with_wrong_checksum = png_signature + png_chunk("IHDR", good);
    with_wrong_checksum.back() ^= 1;
    std::string const cases[] = {
        "",
        png_signature,
        (png_signature + png_chunk("IHDR", good)).substr(0, 32), // cut short
        png_signature + png_chunk("tEXt", "Comment\0x")
            + png_chunk("IHDR", good), // Tk would skip to it
        png_signature + png_chunk("IHDR", good.substr(0, 12)),
        png_signature + png_chunk("IHDR", good + '\0'),
        png_signature + png_chunk("IHDX", good),
        with_wrong_checksum,
        "\x89PNG\r\n\x1a\r" + png_chunk("IHDR", good),
        png_signature + png_chunk("IHDR", png_header_contents(0, 16)),
        png_signature + png_chunk("IHDR", png_header_contents(16, 0)),
        png_signature + png_chunk("IHDR", png_header_contents(0x80000000u, 16)),
        png_signature + png_chunk("IHDR", png_header_contents(16, 0x80000000u)),
        png_signature
            + png_chunk("IHDR", png_header_contents(16, 16, 4, 2)), // no 4-bit true colour
        png_signature + png_chunk("IHDR", png_header_contents(16, 16, 16, 3)), // no 16-bit palette
        png_signature + png_chunk("IHDR", png_header_contents(16, 16, 8, 5)),
        png_signature + png_chunk("IHDR", png_header_contents(16, 16, 8, 6, 1)),
        png_signature + png_chunk("IHDR", png_header_contents(16, 16, 8, 6, 0, 1)),
        png_signature + png_chunk("IHDR", png_header_contents(16, 16, 8, 6, 0, 0, 2)),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(resources::png_header(cases[i]));
    }
}

// Any header png_header takes gives a count of the memory it needs; past 64 bits the largest
// 64-bit count, never a count that wrapped around to a small one.
TEST(IconMemory, GrowsWithTheImageAndStopsAtTheLargestCount)
{
    constexpr std::uint32_t widest = 0x7fffffff;
    std::uint64_t const most = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(resources::icon_memory_needed({ widest, widest, 16, 6 }, 0), most);
    EXPECT_EQ(resources::icon_memory_needed({ widest, widest, 8, 0 }, most), most);
    std::uint64_t before = 0;
    for (std::uint32_t side : { 1u, 1000u, 65536u, 1u << 20, 1u << 28, widest }) {
        SCOPED_TRACE(side);
        std::uint64_t needed = resources::icon_memory_needed({ side, side, 16, 6 }, 1000);
        EXPECT_GT(needed, before);
        if (side < (1u << 28)) {
            EXPECT_LT(needed, most);
        }
        before = needed;
    }
    EXPECT_FALSE(resources::memory_available(most));
}

}
