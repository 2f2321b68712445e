// Thousands of redraws of the running clock, from resizes back and forth and the one-second
// refreshes between them, leave nothing behind.

#include "support/clock_fixture.h"
#include "support/font_sorts.h"

#include <fstream>
#include <unistd.h>

using namespace std::chrono;

namespace {

long resident_bytes()
{
    long pages_total = 0, pages_resident = 0;
    std::ifstream("/proc/self/statm") >> pages_total >> pages_resident;
    return pages_resident * sysconf(_SC_PAGESIZE);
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

}
