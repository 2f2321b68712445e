// One redraw of the running clock's face at a few window sizes, with the quick size search the
// clock uses and, side by side, with the search that tries every size from 24 upward.

#include "clock_window/font_fitting.h"
#include "clock_window/taktische_zeit_app.h"
#include "toolkit/interp.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <memory>
#include <string>

namespace {

struct Clock {
    Clock()
    {
        interp.process_pending_events();
        app = std::make_unique<clock_window::TaktischeZeitApp>(interp, ".");
        interp.eval({ app->button_frame + ".zone_Z", "invoke" });
    }

    void resize(int width, int height)
    {
        interp.eval(
            { "wm", "geometry", ".", std::to_string(width) + "x" + std::to_string(height) });
        interp.eval({ "update" });
    }

    tk::Interp interp { "taktische-zeit" };
    std::unique_ptr<clock_window::TaktischeZeitApp> app;
};

Clock& clock()
{
    static Clock instance;
    return instance;
}

// The whole redraw, as a refresh runs it: segments, fitting, five items, the timer.
void BM_Redraw(benchmark::State& state)
{
    auto& c = clock();
    c.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state)
        c.app->update_time();
}

// The size search alone, with a trial font per measurement, by either search.
template<bool one_by_one> void BM_FitFontSize(benchmark::State& state)
{
    auto& c = clock();
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    std::string const line = "312359decZ24";
    double pixels_per_point = c.interp.to_double(c.interp.eval({ "tk", "scaling" }));
    long trials = 0;
    int size = 0;
    auto measure_at = [&](int trial_size) {
        ++trials;
        return clock_window::measure_in_trial_font(c.interp, "Courier", trial_size, line);
    };
    for (auto _ : state) {
        size = one_by_one
            ? clock_window::fitted_font_size_one_by_one(24, width, height, measure_at)
            : clock_window::fitted_font_size(24, width, height,
                clock_window::guessed_font_size(width, height, line.size(), pixels_per_point),
                measure_at);
    }
    state.counters["trial_fonts"]
        = benchmark::Counter(static_cast<double>(trials) / static_cast<double>(state.iterations()));
    state.counters["size"] = size;
}

void window_sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Args({ 600, 200 })->Args({ 1920, 1080 })->Args({ 3840, 2160 });
    benchmark->ArgNames({ "w", "h" })->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Redraw)->Apply(window_sizes);
BENCHMARK(BM_FitFontSize<false>)->Name("BM_FitQuick")->Apply(window_sizes);
BENCHMARK(BM_FitFontSize<true>)->Name("BM_FitOneByOne")->Apply(window_sizes);

}

BENCHMARK_MAIN();
