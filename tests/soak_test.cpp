// Thousands of redraws of the running clock, from resizes back and forth and the one-second
// refreshes between them, leave nothing behind.

#include "support/clock_fixture.h"
#include "support/font_sorts.h"

#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace std::chrono;

namespace {

long resident_bytes()
{
    long pages_total = 0, pages_resident = 0;
    std::ifstream("/proc/self/statm") >> pages_total >> pages_resident;
    return pages_resident * sysconf(_SC_PAGESIZE);
}

// What of it the process allocated, without the pages of the files it maps (the fonts' files).
long allocated_resident_bytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("RssAnon:", 0) == 0)
            return std::stol(line.substr(8)) * 1024;
    }
    return 0;
}

class Soak : public ClockFixture {
protected:
    // 14 March 2026, 09:05 UTC, in zone A: the minute does not turn within the test.
    Soak()
        : ClockFixture(sys_days(2026y / March / 14) + 9h + 5min)
    { }

    // Resizes back and forth `count` times, and after every 250 waits for the next refresh,
    // so that refreshes come between resizes; counts those refreshes. Each resize redraws once.
    void resize_back_and_forth(int count)
    {
        for (int i = 0; i < count; ++i) {
            bool wide = i % 2 == 0;
            resize(wide ? 900 + i % 7 : 600, wide ? 300 : 200);
            if (i % 250 == 249) {
                int before = redraws;
                refreshes += pump_until([&] { return redraws > before; }, milliseconds(1500));
            }
        }
        resize(600, 200);
    }

    int refreshes = 0;
};

TEST_F(Soak, ThousandsOfRedrawsLeaveNothingBehind)
{
    choose_zone("A");
    count_redraws();
    // The fonts of the widgets and the one the face shows.
    int const fonts = fonts_held();
    auto const items = canvas_items();

    resize_back_and_forth(250); // warm-up: caches of the toolkit and the font libraries fill
    long const warm = resident_bytes();
    refreshes = 0;
    resize_back_and_forth(1000);
    long const grown = resident_bytes() - warm;

    EXPECT_EQ(refreshes, 4);
#ifdef SANITIZED_BUILD
    // AddressSanitizer keeps freed memory in quarantine: resident memory says nothing here.
    (void)grown;
#else
    EXPECT_LE(grown, 1L << 20) << "resident memory grew by " << grown << " bytes";
#endif
    EXPECT_EQ(eval({ "after", "info" }), "");
    EXPECT_EQ(canvas_items(), items);
    EXPECT_EQ(fonts_held(), fonts) << "fonts that Tk holds";

    // The refresh goes on.
    int before = redraws;
    EXPECT_TRUE(pump_until([&] { return redraws > before; }, milliseconds(1500)));
    EXPECT_EQ(face_text(), "141005marA26");
}

// Hundreds of sizes, each new to the run: every font that their redraws open, to try a size or
// to show it, is closed again. (Xft keeps a few fonts closed of late, and their glyphs up to a
// bound, for their next use.)
TEST_F(Soak, HundredsOfNewSizesLeaveNoFontOpen)
{
#ifdef SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' allocator keeps freed memory in quarantine";
#endif
    choose_zone("A");
    // Warm-up at the largest sizes, whose glyphs fill Xft's bounded cache of them.
    for (int width = 4000; width > 3400; width -= 20)
        resize(width, width / 3);
    long const warm = allocated_resident_bytes();
    int const opened = xft_fonts_opened();
    for (int width = 3400; width > 400; width -= 6)
        resize(width, width / 3);
    long const grown = allocated_resident_bytes() - warm;
    std::cout << xft_fonts_opened() - opened << " fonts opened, resident memory grew by "
              << grown / 1024 << " KiB\n";
    EXPECT_GT(xft_fonts_opened() - opened, 300);
    EXPECT_LE(grown, 1L << 20) << "resident memory grew by " << grown << " bytes";
}

}
