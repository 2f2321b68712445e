#pragma once

// A clock in a real main window of the X server the tests run under, with helpers to drive the
// event loop and to read what the window holds.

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
    std::vector<int> canvas_items();
    // The texts of the five items, left to right, joined.
    std::string face_text();
    // Whether the face shows the line of `zone` for now or for up to 1.5 s ago: a refresh may
    // lie up to a second back.
    bool face_shows_current_time(std::string const& zone);
    std::vector<std::optional<int>> item_ids() const;

    tk::Interp interp { "taktische-zeit" };
    std::unique_ptr<clock_window::TaktischeZeitApp> app;
};
