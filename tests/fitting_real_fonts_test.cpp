// The quick size search against trying every size, on the fonts the toolkit really gives.

#include "clock_window/font_fitting.h"
#include "clock_window/pixels_per_point.h"
#include "support/one_by_one_fitting.h"
#include "toolkit/interp.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

using clock_window::TextExtent;

namespace {

class RealFonts : public testing::Test {
protected:
    // Each size is measured once and remembered: the searches then cost nothing to repeat.
    TextExtent measure(int size)
    {
        auto known = extents.find(size);
        if (known != extents.end())
            return known->second;
        TextExtent extent = one_by_one::measure_in_trial_font(interp, "Courier", size, line);
        extents.emplace(size, extent);
        return extent;
    }

    int quick_search(int width, int height, std::vector<int>* tried = nullptr)
    {
        int guess = clock_window::guessed_font_size(width, height, line.size(), pixels_per_point);
        int largest = clock_window::largest_font_size(24, height, pixels_per_point);
        return clock_window::fitted_font_size(
            { 24, largest, guess }, { width, height }, [&](int size) {
                if (tried)
                    tried->push_back(size);
                return measure(size);
            });
    }

    void expect_same_size(int width, int height)
    {
        std::vector<int> tried;
        int expected = one_by_one::fitted_font_size(
            24, width, height, [&](int size) { return measure(size); });
        EXPECT_EQ(quick_search(width, height, &tried), expected) << width << 'x' << height;
        EXPECT_LE(tried.size(), 4u) << width << 'x' << height;
    }

    tk::Interp interp { "taktische-zeit" };
    double pixels_per_point = clock_window::font_pixels_per_point(interp);
    std::string line = "312359decZ24";
    std::map<int, TextExtent> extents;
};

TEST_F(RealFonts, QuickSearchAgreesOverASweepOfCanvases)
{
    for (int width = 40; width <= 4000; width += 23) {
        for (int height : { 20, 40, 100, 200, 300, 555, 1080, 2160 })
            expect_same_size(width, height);
    }
}

TEST_F(RealFonts, CanvasesExactlyAsWideOrAsHighAsTheLine)
{
    // A canvas exactly as wide, or as high, as the line at a size takes that size (equality
    // fits); one pixel less and it takes a smaller one. The sizes are told apart by their
    // measurements here, not by the search's own comparison.
    for (int size : { 25, 31, 48, 97, 150, 211, 305, 388 }) {
        SCOPED_TRACE(size);
        TextExtent extent = measure(size);
        auto largest_at_most = [&](auto fits) {
            int largest = 24;
            for (int s = 24; s <= size + 10; ++s) {
                if (fits(measure(s)))
                    largest = s;
            }
            return largest;
        };
        int by_width = largest_at_most([&](TextExtent e) { return e.width <= extent.width; });
        int by_height
            = largest_at_most([&](TextExtent e) { return e.linespace <= extent.linespace; });
        ASSERT_GE(by_width, size);
        ASSERT_GE(by_height, size);
        EXPECT_EQ(quick_search(extent.width, 100000), by_width);
        EXPECT_EQ(quick_search(100000, extent.linespace), by_height);
        EXPECT_EQ(quick_search(extent.width, extent.linespace), std::min(by_width, by_height));
        EXPECT_LT(quick_search(extent.width - 1, 100000), size);
        EXPECT_LT(quick_search(100000, extent.linespace - 1), size);
        for (int delta : { -1, 0, 1 }) {
            expect_same_size(extent.width + delta, 100000);
            expect_same_size(100000, extent.linespace + delta);
        }
    }
}

TEST_F(RealFonts, CommonWindowSizesTryTheAnswerAndTheSizeAbove)
{
    // In the steady state the answer is the size the items show already, which costs no new
    // font: the one made is the size above it.
    for (auto [width, height] : { std::pair(800, 267), std::pair(1280, 720), std::pair(1920, 1080),
             std::pair(2560, 1440), std::pair(3840, 2160) }) {
        std::vector<int> tried;
        int size = quick_search(width, height, &tried);
        EXPECT_EQ(tried, (std::vector<int> { size, size + 1 })) << width << 'x' << height;
    }
}

}
