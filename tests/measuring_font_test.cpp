// The font made only to measure in, against the toolkit's own font of the same description:
// the size search proves its sizes in the one and the canvas draws in the other.

#include "toolkit/font.h"
#include "toolkit/interp.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gtest/gtest.h>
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

}
