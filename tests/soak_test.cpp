// Thousands of redraws of the running clock, from resizes back and forth and the one-second
// refreshes between them, leave nothing behind.

#include "support/clock_fixture.h"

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
    // Resizes back and forth `count` times, letting a refresh or two run after every hundred,
    // and counts those refreshes. Each resize redraws once.
    void resize_back_and_forth(int count)
    {
        for (int i = 0; i < count; ++i) {
            bool wide = i % 2 == 0;
            resize(wide ? 900 + i % 7 : 600, wide ? 300 : 200);
            if (i % 100 == 99) {
                int before = redraws;
                pump_for(milliseconds(1100));
                refreshes += redraws - before;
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
    std::string const fonts = eval({ "font", "names" });
    auto const items = item_ids();

    resize_back_and_forth(200); // warm-up: caches of the toolkit and the font libraries fill
    long const warm = resident_bytes();
    refreshes = 0;
    resize_back_and_forth(1000);
    long const grown = resident_bytes() - warm;

    EXPECT_GE(refreshes, 10);
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory in quarantine: resident memory says nothing here.
    (void)grown;
#else
    EXPECT_LE(grown, 1L << 20) << "resident memory grew by " << grown << " bytes";
#endif
    EXPECT_TRUE(refreshes_by_itself());
    EXPECT_EQ(eval({ "after", "info" }), "");
    EXPECT_EQ(canvas_items().size(), 5u);
    EXPECT_EQ(item_ids(), items);
    EXPECT_EQ(eval({ "font", "names" }), fonts);

    pump_for(milliseconds(1100));
    EXPECT_TRUE(face_shows_current_time("A")) << face_text();
}

}
