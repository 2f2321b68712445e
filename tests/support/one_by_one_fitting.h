#pragma once

// The font size found the plain way, for the tests and the benchmark to hold the clock's quick
// search against: a named trial font made and deleted for every size from the base size
// upward, until the first size at which the line does not fit.

#include "clock_window/font_fitting.h"
#include "toolkit/interp.h"

#include <string_view>

namespace one_by_one {

// Measures `line` in a named font of `family` at `size` points, made for this and deleted
// again before it returns.
inline clock_window::TextExtent measure_in_trial_font(
    tk::Interp& interp, std::string_view family, int size, std::string_view line)
{
    tk::Obj name = interp.eval({ "font", "create", "-family", family, "-size", size });
    clock_window::TextExtent extent { interp.eval_int({ "font", "measure", name, line }),
        interp.eval_int({ "font", "metrics", name, "-linespace" }) };
    interp.eval({ "font", "delete", name });
    return extent;
}

inline int fitted_font_size(
    int base_size, int width, int height, clock_window::MeasureAt const& measure_at)
{
    int last_ok = base_size;
    for (int size = base_size;; ++size) {
        auto extent = measure_at(size);
        if (extent.width > width || extent.linespace > height)
            return last_ok;
        last_ok = size;
    }
}

}
