// The font made only to measure in, against the toolkit's own font of the same description:
// the size search proves its sizes in the one and the canvas draws in the other.

#include "toolkit/font.h"
#include "toolkit/interp.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The faces to compare in: the one that MEASURED_FAMILY names (a test run with fonts of its
// own), or else those that the package's fonts give, and "Courier" as the clock asks for it.
std::vector<std::string> measured_families()
{
    if (char const* family = std::getenv("MEASURED_FAMILY"))
        return { family };
    return { "Liberation Mono", "DejaVu Sans Mono", "Courier" };
}

TEST(MeasuringFont, MeasuresAsTheToolkitsFontAtEverySize)
{
    tk::Interp interp { "taktische-zeit" };
    std::vector<std::string> const lines { "312359decZ24", "0123456789ABZ",
        "janfebmäraprmaijunjulaugsepoktnovdez", "" };
    for (auto const& family : measured_families()) {
        SCOPED_TRACE(family);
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
}

}
