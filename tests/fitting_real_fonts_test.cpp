// The quick size search against trying every size, on the fonts the toolkit really gives.

#include "clock_window/font_fitting.h"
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
        TextExtent extent = clock_window::measure_in_trial_font(interp, "Courier", size, line);
        extents.emplace(size, extent);
        return extent;
    }

    void expect_same_size(int width, int height)
    {
        auto measured = [&](int size) { return measure(size); };
        int trials = 0;
        auto counted = [&](int size) {
            ++trials;
            return measure(size);
        };
        int expected = clock_window::fitted_font_size_one_by_one(24, width, height, measured);
        int guess = clock_window::guessed_font_size(width, height, line.size(), pixels_per_point);
        EXPECT_EQ(clock_window::fitted_font_size(24, width, height, guess, counted), expected)
            << width << 'x' << height;
        EXPECT_LE(trials, 4) << width << 'x' << height;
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
    for (int size : { 24, 25, 31, 48, 97, 150, 211, 305, 388 }) {
        TextExtent extent = measure(size);
        for (int delta : { -1, 0, 1 }) {
            expect_same_size(extent.width + delta, 100000);
            expect_same_size(100000, extent.linespace + delta);
            expect_same_size(extent.width + delta, extent.linespace + delta);
        }
    }
}

}

namespace {

TEST_F(RealFonts, WindowsOfCommonSizesTakeTheAnswerAndTheSizeAboveIt)
{
    // In the steady state the answer is the size the items show already, which costs no new
    // font: the one made is the size above it.
    for (auto [width, height] : { std::pair(800, 267), std::pair(1280, 720), std::pair(1920, 1080),
             std::pair(2560, 1440), std::pair(3840, 2160) }) {
        std::vector<int> tried;
        int guess = clock_window::guessed_font_size(width, height, line.size(), pixels_per_point);
        int size = clock_window::fitted_font_size(24, width, height, guess, [&](int trial) {
            tried.push_back(trial);
            return measure(trial);
        });
        EXPECT_EQ(tried, (std::vector<int> { size, size + 1 })) << width << 'x' << height;
    }
}

}
