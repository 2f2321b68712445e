// One redraw of the running clock's face at a few window sizes, with the quick size search the
// clock uses and, side by side, with the search that tries every size from 24 upward in a
// trial font of its own per size.

#include "clock_window/font_fitting.h"
#include "clock_window/pixels_per_point.h"
#include "clock_window/taktische_zeit_app.h"
#include "support/font_sorts.h"
#include "support/one_by_one_fitting.h"
#include "toolkit/font.h"
#include "toolkit/interp.h"

#include <benchmark/benchmark.h>
#include <iostream>
#include <memory>
#include <string>
#include <tk.h>
#include <vector>

// Last: its macros clash with names in the headers above.
#include <X11/Xlib.h>

namespace {

struct Clock {
    Clock()
    {
        interp.process_pending_events();
        app = std::make_unique<clock_window::TaktischeZeitApp>(interp, ".");
        interp.eval({ ".button_frame.zone_Z", "invoke" });
    }

    void resize(int width, int height)
    {
        interp.eval(
            { "wm", "geometry", ".", std::to_string(width) + "x" + std::to_string(height) });
        interp.eval({ "update" });
    }

    // The face's items, left to right: the canvas holds them in the order they were made.
    std::vector<tk::Obj> items()
    {
        return interp.to_list(interp.eval({ ".canvas", "find", "all" }));
    }

    std::string face_text()
    {
        std::string text;
        for (auto const& id : items())
            text += interp.eval({ ".canvas", "itemcget", id, "-text" }).text();
        return text;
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
    int opened = xft_fonts_opened();
    for (auto _ : state)
        c.app->update_time();
    state.counters["fonts_made"] = benchmark::Counter(
        static_cast<double>(xft_fonts_opened() - opened) / static_cast<double>(state.iterations()));
}

// The redraw and then the canvas's redisplay that it causes, which Tk runs when the event loop
// is idle: the changed band painted into a pixmap and copied to the window by the X server.
void BM_RedrawAndRedisplay(benchmark::State& state)
{
    auto& c = clock();
    c.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        c.app->update_time();
        c.interp.eval({ "update", "idletasks" });
        // Wait for the server to have drawn it all.
        XSync(Tk_Display(Tk_MainWindow(c.interp.raw())), False);
    }
}

// A new minute: the redraw with texts that change, and the redisplay of the line's band that
// it causes. (The zone letter, changed on the canvas before each redraw, which puts it back,
// stands for the changed minute.)
void BM_NewMinuteAndRedisplay(benchmark::State& state)
{
    auto& c = clock();
    c.resize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    tk::Obj const zone_item = c.items().at(3);
    for (auto _ : state) {
        c.interp.eval({ ".canvas", "itemconfigure", zone_item, "-text", "Y" });
        c.app->update_time();
        c.interp.eval({ "update", "idletasks" });
        XSync(Tk_Display(Tk_MainWindow(c.interp.raw())), False);
    }
}

// The same redraw after a search of every size from 24 upward, each in a named trial font made
// for it, and a measuring font: what a redraw costs when it makes a font for every size it
// tries. (The clock's own redraw runs after it, so the figure is a little too high.)
void BM_RedrawOneByOne(benchmark::State& state)
{
    auto& c = clock();
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    c.resize(width, height);
    std::string const line = c.face_text();
    for (auto _ : state) {
        int size = one_by_one::fitted_font_size(24, width, height, [&](int trial) {
            return one_by_one::measure_in_trial_font(c.interp, "Courier", trial, line);
        });
        benchmark::DoNotOptimize(
            one_by_one::measure_in_trial_font(c.interp, "Courier", size, line));
        c.app->update_time();
    }
}

// The size search alone, by either search: the quick one measuring in fonts given by their
// descriptions, as the clock does, the one-by-one in a trial font of its own per size.
template<bool by_each_size> void BM_FitFontSize(benchmark::State& state)
{
    auto& c = clock();
    int width = static_cast<int>(state.range(0));
    int height = static_cast<int>(state.range(1));
    std::string const line = "312359decZ24";
    double pixels_per_point = clock_window::font_pixels_per_point(c.interp);
    long trials = 0;
    int size = 0;
    auto measure_at = [&](int trial_size) {
        ++trials;
        if (by_each_size)
            return one_by_one::measure_in_trial_font(c.interp, "Courier", trial_size, line);
        tk::Font font(c.interp, tk::Obj::list({ "Courier", trial_size }));
        return clock_window::TextExtent { font.measure(line), font.linespace() };
    };
    for (auto _ : state) {
        size = by_each_size
            ? one_by_one::fitted_font_size(24, width, height, measure_at)
            : clock_window::fitted_font_size(
                { 24, clock_window::largest_font_size(24, height, pixels_per_point),
                    clock_window::guessed_font_size(width, height, line.size(), pixels_per_point) },
                { width, height }, measure_at);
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
BENCHMARK(BM_RedrawOneByOne)->Apply(window_sizes);
BENCHMARK(BM_RedrawAndRedisplay)->Apply(window_sizes);
BENCHMARK(BM_NewMinuteAndRedisplay)->Apply(window_sizes);
BENCHMARK(BM_FitFontSize<false>)->Name("BM_FitQuick")->Apply(window_sizes);
BENCHMARK(BM_FitFontSize<true>)->Name("BM_FitOneByOne")->Apply(window_sizes);

}

BENCHMARK_MAIN();
