#include "clock_window/font_fitting.h"
#include "clock_window/pixels_per_point.h"
#include "support/one_by_one_fitting.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using clock_window::TextExtent;

namespace {

constexpr double pixels_per_point = 96.0 / 72.0;

// A font whose sizes are whole pixels and whose glyph advances and line spacing are rounded
// to whole pixels, as hinted fonts are: its extents grow in uneven steps, so that an estimate
// scaled from one size is often a little off.
TextExtent uneven_font(int size)
{
    double pixels = std::round(size * pixels_per_point);
    return { 12 * static_cast<int>(std::lround(pixels * 0.6)),
        static_cast<int>(std::ceil(pixels * 0.8) + std::ceil(pixels * 0.33)) };
}

int largest(int height)
{
    return clock_window::largest_font_size(24, height, pixels_per_point);
}

TEST(FontFitting, AgreesWithOneByOneSearchFromAnyFirstGuess)
{
    for (int width = 50; width <= 4000; width += 7) {
        for (int height : { 10, 40, 47, 200, 333, 1080, 2160 }) {
            int expected = one_by_one::fitted_font_size(24, width, height, uneven_font);
            int guess = clock_window::guessed_font_size(width, height, 12, pixels_per_point);
            int trials = 0;
            auto counted = [&](int size) {
                ++trials;
                return uneven_font(size);
            };
            ASSERT_EQ(clock_window::fitted_font_size(
                          { 24, largest(height), guess }, { width, height }, counted),
                expected)
                << width << 'x' << height;
            EXPECT_LE(trials, 4) << width << 'x' << height;
            // A poor guess costs trials, never the answer.
            for (int poor_guess : { 0, 24, 25, expected * 3, 5000 }) {
                ASSERT_EQ(clock_window::fitted_font_size(
                              { 24, largest(height), poor_guess }, { width, height }, uneven_font),
                    expected)
                    << width << 'x' << height << " from " << poor_guess;
            }
        }
    }
}

TEST(FontFitting, EqualityFitsAndTheFloorIs24)
{
    TextExtent at_40 = uneven_font(40);
    struct Case {
        int width, height, size;
    };
    Case const cases[] = {
        // Exactly as wide, or exactly as high, as the line at 40 points: 40 fits.
        { at_40.width, 10000, 40 },
        { 10000, at_40.linespace, 40 },
        // One pixel less and it does not.
        { at_40.width - 1, 10000, 39 },
        // Too small even for 24 points: 24 all the same.
        { 10, 10, 24 },
        { uneven_font(24).width, 10, 24 },
        { uneven_font(24).width, uneven_font(24).linespace, 24 },
    };
    for (auto const& c : cases) {
        int guess = clock_window::guessed_font_size(c.width, c.height, 12, pixels_per_point);
        EXPECT_EQ(clock_window::fitted_font_size(
                      { 24, largest(c.height), guess }, { c.width, c.height }, uneven_font),
            c.size)
            << c.width << 'x' << c.height;
        EXPECT_EQ(one_by_one::fitted_font_size(24, c.width, c.height, uneven_font), c.size);
    }
}

}

namespace {

// A face whose line does not grow with the size, as a bitmap font's, fits at every size; one
// that failed to load may measure nothing at all. The search ends all the same, after a few
// measurements, at the largest size worth trying.
TEST(FontFitting, EndsWhateverTheMeasurementsSay)
{
    struct Case {
        char const* name;
        clock_window::MeasureAt measure;
    };
    Case const cases[] = {
        { "a bitmap face",
            [](int) {
                return TextExtent { 120, 20 };
            } },
        { "nothing measured",
            [](int) {
                return TextExtent { 0, 0 };
            } },
        { "a line that grows by a pixel",
            [](int size) {
                return TextExtent { 100 + size, 20 };
            } },
        { "a line that shrinks",
            [](int size) {
                return TextExtent { 100000 / size, 20 };
            } },
    };
    for (auto const& c : cases) {
        for (auto window : { std::pair(800, 267), std::pair(3840, 2160) }) {
            // Named, not bound: clang before 16 lets no lambda capture a structured binding.
            int const width = window.first, height = window.second;
            int measurements = 0;
            int size = clock_window::fitted_font_size(
                { 24, largest(height), 30 }, { width, height }, [&](int trial) {
                    ++measurements;
                    EXPECT_LE(trial, largest(height)) << c.name;
                    return c.measure(trial);
                });
            EXPECT_GE(size, 24) << c.name;
            EXPECT_LE(size, largest(height)) << c.name;
            EXPECT_LE(measurements, 32) << c.name << " at " << width << 'x' << height;
        }
    }
}

// Whatever the face, the search settles in the few measurements its estimates take and then
// in halving what is left of the sizes worth trying: at most 6 and then one per halving. A face
// that never fails (a bitmap face, or one that measures nothing) fits at the largest size
// worth trying; one whose line grows ever so slowly fits at the last size that fits.
TEST(FontFitting, SettlesWithinItsBoundAtTheLastSizeThatFits)
{
    struct Case {
        char const* name;
        clock_window::MeasureAt measure;
    };
    for (auto window : { std::pair(800, 267), std::pair(3840, 2160) }) {
        int const width = window.first, height = window.second;
        Case const cases[] = {
            { "a bitmap face",
                [](int) {
                    return TextExtent { 120, 20 };
                } },
            { "nothing measured",
                [](int) {
                    return TextExtent { 0, 0 };
                } },
            // Too wide from 300 on, too high from 220 on.
            { "a line a pixel wider every 50 sizes",
                [&](int size) {
                    return TextExtent { width - 5 + size / 50, 20 };
                } },
            { "a line a pixel wider every size",
                [&](int size) {
                    return TextExtent { width - 300 + size, 20 };
                } },
            { "a line a pixel higher every 20 sizes",
                [&](int size) {
                    return TextExtent { 100, height - 10 + size / 20 };
                } },
            { "a line that grows in proportion", uneven_font },
        };
        for (auto const& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(width) + "x"
                + std::to_string(height));
            int largest_size = largest(height);
            // The last size up to the largest worth trying at which the line fits, every size
            // tried from 24 upward.
            int last_fit = 24;
            for (int size = 25; size <= largest_size; ++size) {
                TextExtent extent = c.measure(size);
                if (extent.width > width || extent.linespace > height)
                    break;
                last_fit = size;
            }
            int halvings = static_cast<int>(std::ceil(std::log2(largest_size - 24 + 1)));
            for (int first_guess : { 0, 30, 300, 100000 }) {
                int measurements = 0;
                int size = clock_window::fitted_font_size(
                    { 24, largest_size, first_guess }, { width, height }, [&](int trial) {
                        ++measurements;
                        return c.measure(trial);
                    });
                EXPECT_EQ(size, last_fit) << "from " << first_guess;
                EXPECT_LE(measurements, 6 + halvings) << "from " << first_guess;
            }
        }
    }
}

TEST(FontFitting, TheLargestSizeWorthTryingLiesAboveAnyAnswer)
{
    // At twice the canvas height in points the pixel size alone is higher than the canvas.
    EXPECT_EQ(clock_window::largest_font_size(24, 1080, 96.0 / 72), 1620);
    // Never a pixel size above 4096, whose glyphs the X server cannot take.
    EXPECT_EQ(clock_window::largest_font_size(24, 2160, 96.0 / 72), 3072);
    EXPECT_EQ(clock_window::largest_font_size(24, 65535, 2.0), 2048);
    EXPECT_EQ(clock_window::largest_font_size(24, 10, 96.0 / 72), 24);
    EXPECT_GT(clock_window::largest_font_size(24, 2160, 0.0), 24) << "a screen of no size";
    for (int height : { 40, 267, 2160 })
        EXPECT_GT(largest(height), one_by_one::fitted_font_size(24, 100000, height, uneven_font));
}

// Densities of no display, as the user's X resources or a screen of no size may give them: the
// clock takes the nearest that displays have, and 96 dots per inch for one that is no positive
// number.
TEST(FontDensity, BoundedToWhatDisplaysHave)
{
    struct Case {
        double asked;
        int width, height;
        double used;
    };
    double const inf = std::numeric_limits<double>::infinity();
    double const nan = std::numeric_limits<double>::quiet_NaN();
    Case const cases[] = {
        { 96.0 / 72, 3840, 2160, 96.0 / 72 },
        { 2.0, 3840, 2160, 2.0 },
        { 1000 * 96.0 / 72, 3840, 2160, 6.4 }, // as much as leaves 600 points across
        { 1000 * 96.0 / 72, 7680, 4320, 480.0 / 72 },
        { 1e308, 1280, 800, 1280 / 600.0 },
        { inf, 1280, 800, 1280 / 600.0 },
        { 4.0, 1920, 400, 2.0 }, // 200 points high
        { 1e-300 / 72, 3840, 2160, 48.0 / 72 },
        { 0.0001 * 96 / 72, 3840, 2160, 48.0 / 72 },
        { 96.0 / 72, 1, 1, 48.0 / 72 },
        { 0, 3840, 2160, 96.0 / 72 },
        { -96.0 / 72, 3840, 2160, 96.0 / 72 },
        { nan, 3840, 2160, 96.0 / 72 },
    };
    for (auto const& c : cases) {
        double used = clock_window::bounded_pixels_per_point(c.asked, { c.width, c.height });
        EXPECT_DOUBLE_EQ(used, c.used) << c.asked << " on " << c.width << 'x' << c.height;
    }
}

// The first guess is a size, from none to a million points, whatever density it is given.
TEST(FontFitting, FirstGuessIsASizeAtAnyDensity)
{
    for (double density : { 1e-300, 1e-3, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity() }) {
        int guess = clock_window::guessed_font_size(65535, 65535, 12, density);
        EXPECT_GE(guess, 0) << density;
        EXPECT_LE(guess, 1'000'000) << density;
    }
}

}
