// The font made only to measure in, against the toolkit's own font of the same description:
// the size search proves its sizes in the one and the canvas draws in the other.

#include "support/failing_allocation.h"
#include "support/font_sorts.h"
#include "toolkit/api_check.h"
#include "toolkit/font.h"
#include "toolkit/font_library_density.h"
#include "toolkit/interp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace {

// The faces to compare in: the one that MEASURED_FAMILY names (a test run with fonts of its
// own), or else those that the package's fonts give, monospaced and proportional (whose widths
// Xft adds up glyph by glyph), and "Courier" as the clock asks for it.
std::vector<std::string> measured_families()
{
    if (char const* family = std::getenv("MEASURED_FAMILY"))
        return { family };
    return { "Liberation Mono", "DejaVu Sans Mono", "Courier", "Liberation Sans", "DejaVu Sans" };
}

// One test for each face, so that they run side by side.
class MeasuringFont : public testing::TestWithParam<std::string> { };

TEST_P(MeasuringFont, MeasuresAsTheToolkitsFontAtEverySize)
{
    tk::Interp interp { "taktische-zeit" };
    std::vector<std::string> const lines { "312359decZ24", "0123456789ABZ",
        "janfebmäraprmaijunjulaugsepoktnovdez", "" };
    std::string const family = GetParam();
    if (family != "Courier") {
        ASSERT_EQ(
            interp.eval({ "font", "actual", tk::Obj::list({ family, 24 }), "-family" }).text(),
            family)
            << "the face is not installed";
    }
    for (int size = 24; size <= 700; ++size) {
        tk::Font toolkit_font(interp, tk::Obj::list({ family, size }));
        tk::MeasuringFont measuring_font(interp, family, size);
        ASSERT_EQ(measuring_font.linespace(), toolkit_font.linespace()) << size;
        for (auto const& line : lines)
            ASSERT_EQ(measuring_font.measure(line), toolkit_font.measure(line)) << size << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, MeasuringFont, testing::ValuesIn(measured_families()),
    [](testing::TestParamInfo<std::string> const& face) {
        std::string name = face.param;
        std::erase_if(name, [](unsigned char c) { return !std::isalnum(c); });
        return name;
    });

// A measuring font opens its face through the font library alone and measures in it: no font
// of the toolkit is made for it, which would sort every font of the system.
TEST(MeasuringFontFace, OpensItsFaceWithoutTheToolkit)
{
    tk::Interp interp { "taktische-zeit" };
    for (int size : { 24, 57, 300 }) {
        int const opened = xft_fonts_opened(), sorts = font_sorts();
        tk::MeasuringFont font(interp, "Courier", size);
        EXPECT_EQ(xft_fonts_opened(), opened + 1) << size << " points: no face opened";
        EXPECT_GT(font.measure("312359decZ24"), 0);
        EXPECT_GT(font.linespace(), 0);
        EXPECT_EQ(font_sorts(), sorts) << size << " points: measured in the toolkit's font";
    }
}

// Only a few faces are kept from one font to the next: the faces of many sizes, each asked for
// once, are let go of as others come, and so are the fonts opened in them once closed (Xft keeps
// a few of those). Past the first few dozen sizes hardly more faces are held, where a face let go
// of without its pattern would stay for good, one for each size.
TEST(MeasuringFontFace, KeepsOnlyAFewFaces)
{
    tk::Interp interp { "taktische-zeit" };
    auto measure_sizes = [&](int from, int to) {
        for (int size = from; size < to; ++size)
            tk::MeasuringFont(interp, "Courier", size).linespace();
    };
    measure_sizes(100, 150);
    int const held = matched_faces_held();
    measure_sizes(150, 250);
    EXPECT_LT(matched_faces_held(), held + 10) << "faces held after 100 sizes more";
}

// The face chosen for a description is kept from one font to the next only while the
// configuration that chose it is the current one. In another configuration with the same rules,
// which asks for the same face in the same words, but without the family that "Courier" was,
// the measuring font measures in the face the toolkit draws in there.
TEST(MeasuringFontConfiguration, FollowsTheCurrentConfiguration)
{
    tk::Interp interp { "taktische-zeit" };
    std::string const line = "312359decZ24";
    int before = tk::MeasuringFont(interp, "Courier", 40).measure(line);
    FcPattern* courier = FcNameParse(reinterpret_cast<FcChar8 const*>("Courier"));
    FcConfigSubstitute(nullptr, courier, FcMatchPattern);
    FcDefaultSubstitute(courier);
    FcResult result;
    FcPattern* face = FcFontMatch(nullptr, courier, &result);
    ASSERT_TRUE(face);
    FcChar8* family = nullptr;
    ASSERT_EQ(FcPatternGetString(face, FC_FAMILY, 0, &family), FcResultMatch);
    std::string const without_it
        = std::string("<fontconfig><selectfont><rejectfont><pattern><patelt name=\"family\">")
        + "<string>" + reinterpret_cast<char const*>(family)
        + "</string></patelt></pattern></rejectfont></selectfont></fontconfig>";
    FcPatternDestroy(face);
    FcPatternDestroy(courier);

    FcConfig* first = FcConfigReference(nullptr);
    FcConfig* other = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(other, nullptr, FcTrue));
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(
        other, reinterpret_cast<FcChar8 const*>(without_it.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(other));
    ASSERT_TRUE(FcConfigSetCurrent(other));
    int after = tk::MeasuringFont(interp, "Courier", 40).measure(line);
    int toolkits = tk::Font(interp, tk::Obj::list({ "Courier", 40 })).measure(line);
    FcConfigSetCurrent(first);
    FcConfigDestroy(first);
    FcConfigDestroy(other);
    EXPECT_NE(after, before) << "measured in the face of the configuration before";
    EXPECT_EQ(after, toolkits);
}

// The density's rules are checked where the toolkit checks its callers (a debug or sanitizer
// build): a density of no pixels or of infinitely many, a second one for the display, and
// reading what the display asks for once it has one, which Tk's rounded screen size would give.
TEST(FontDensityRules, AreCheckedWhereTheToolkitChecksItsCallers)
{
    if (!tk::api_checks_active)
        GTEST_SKIP() << "this build checks no rules of the toolkit";
    // Each death in a process started afresh, with an X connection of its own: a forked child
    // would talk to the server over this process's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    tk::Interp interp { "taktische-zeit" };
    EXPECT_DEATH(tk::set_font_density(interp, 0.0), "positive, finite");
    EXPECT_DEATH(tk::set_font_density(interp, -1.0), "positive, finite");
    EXPECT_DEATH(
        tk::set_font_density(interp, std::numeric_limits<double>::infinity()), "positive, finite");
    EXPECT_DEATH(
        tk::set_font_density(interp, std::numeric_limits<double>::quiet_NaN()), "positive, finite");
    // Set only in the process that dies, so that this one's display keeps no density.
    EXPECT_DEATH(
        {
            tk::set_font_density(interp, tk::asked_font_density(interp));
            tk::set_font_density(interp, 2.0);
        },
        "once for a display");
    EXPECT_DEATH(
        {
            tk::set_font_density(interp, 2.0);
            tk::asked_font_density(interp);
        },
        "before set_font_density");
}

// The face is kept only while Xft's defaults are those it was chosen with: once the program
// gives the font library a density of its own (the least, 48 dpi, on this 96-dpi screen), the
// measuring font measures as the toolkit's font measures at that density. A display is given its
// density once, before its first font (set_font_density): so the test runs in a process of its
// own, where no test before it in this one gave the display its density.
TEST(MeasuringFontDensity, FollowsTheDensityGivenToTheFontLibrary)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::string failure;
            {
                tk::Interp interp { "taktische-zeit" };
                int const before = tk::MeasuringFont(interp, "Courier", 40).linespace();
                tk::set_font_density(interp, 48.0 / 72);
                int const after = tk::MeasuringFont(interp, "Courier", 40).linespace();
                int const toolkits = tk::Font(interp, tk::Obj::list({ "Courier", 40 })).linespace();
                if (!(after < before))
                    failure = "measured at the density before: " + std::to_string(after);
                else if (after != toolkits)
                    failure = "the line space is " + std::to_string(after) + ", the toolkit's "
                        + std::to_string(toolkits);
            }
            std::cerr << failure;
            std::exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}

namespace {

// A measuring font whose making fails on an allocation leaves no face of the font library open:
// neither once the face is opened (fontconfig's answers for it kept from a first font of the
// same size), nor before, while the answers are kept (a new size each time).
TEST(MeasuringFontAllocation, AFailedMakingLeavesNoFaceOpen)
{
    tk::Interp interp { "taktische-zeit" };
    for (bool const answers_kept : { true, false }) {
        bool made = false;
        for (long allocation = 0; !made && allocation < 100; ++allocation) {
            int const size = answers_kept ? 40 : 41 + static_cast<int>(allocation);
            if (answers_kept)
                tk::MeasuringFont first(interp, "Courier", size);
            int const open_before = xft_fonts_opened() - xft_fonts_closed();
            fail_allocation(allocation);
            try {
                tk::MeasuringFont font(interp, "Courier", size);
                made = allocation_failure_pending();
            } catch (std::bad_alloc const&) { }
            fail_allocation(-1);
            EXPECT_EQ(xft_fonts_opened() - xft_fonts_closed(), open_before)
                << "allocation " << allocation << (answers_kept ? "" : ", a new size");
        }
        EXPECT_TRUE(made);
    }
}

}
