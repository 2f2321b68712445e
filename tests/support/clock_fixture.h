#pragma once

// A clock in a real main window of the X server the tests run under, with helpers to drive the
// event loop and to read what the window holds.

#include "clock_window/background_error_report.h"
#include "clock_window/taktische_zeit_app.h"
#include "toolkit/interp.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class ClockFixture : public testing::Test {
protected:
    ClockFixture();
    // With the fake clock library preloaded (tests/fake_clock), the process's wall clock reads
    // `start` before the toolkit starts, and runs on from there: the face shows a known line.
    explicit ClockFixture(std::chrono::sys_seconds start);
    ~ClockFixture() override;

    // Processes events until `done` holds or `timeout` has passed; tells which.
    bool pump_until(std::function<bool()> const& done,
        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    // Processes events for the whole of `period`.
    void pump_for(std::chrono::milliseconds period);
    // Processes what is pending now, also what the server sends back in answer.
    void settle();

    void resize(int width, int height);
    void choose_zone(char const* letter);

    std::string eval(std::initializer_list<tk::Obj> words);
    int eval_int(std::initializer_list<tk::Obj> words);
    // The face's text items, left to right: the canvas holds them in the order they were made.
    std::vector<int> canvas_items();
    // The item of the day, the first of the line.
    int tag_item() { return canvas_items().at(0); }
    // The texts of the canvas's items, left to right, joined.
    std::string face_text();
    // The size of the line's font in points, as the items show it.
    int shown_font_size();

    // Counts the face's redraws from now on, in `redraws`, with the time of the last: each
    // redraw looks the canvas up by its path once (Tk_NameToWindow, which this fixture stands
    // in for), as the test must then not do itself ("winfo ... .canvas", window_id).
    void count_redraws();
    // Whether the face is redrawn by itself within the next 1.5 s, as it is when a refresh is
    // pending: one comes at most a second after the one before. Counts redraws from now on,
    // and returns just after the refresh, so that the next one is about a second away.
    bool refreshes_by_itself();
    int redraws = 0;
    std::chrono::steady_clock::time_point last_redraw;

    // The main window's widgets, by the paths the clock gives them (SelectionScreen.MainWindow
    // holds it to them).
    std::string const canvas { ".canvas" };
    std::string const selection_label { ".selection_label" };
    std::string const button_frame { ".button_frame" };
    std::string const version_label { ".version_label" };

    tk::Interp interp { "taktische-zeit" };
    // Errors of the event handlers go to standard error, as in the program.
    clock_window::BackgroundErrorReport background_errors { interp };
    std::unique_ptr<clock_window::TaktischeZeitApp> app;

private:
    struct WallClockStarted { };
    static WallClockStarted start_wall_clock_at(std::chrono::sys_seconds start);
    explicit ClockFixture(WallClockStarted);

    bool m_counting_redraws = false;
};
