#pragma once

#include "clock_window/button_frame_place.h"
#include "clock_window/clock_face.h"
#include "toolkit/idle_call.h"
#include "toolkit/interp.h"
#include "toolkit/monotonic_timer.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

namespace clock_window {

struct ConfigureEvent {
    int width;
    int height;
};

// The clock: its main window with the zone selection screen, and after a zone is chosen the
// tactical time drawn as large as the window allows, refreshed every second. It holds the widgets
// by their paths.
class TaktischeZeitApp {
public:
    // Builds the selection screen in `main_window`, the path of the main window of `interp`, at
    // the density font_pixels_per_point gives (its first call, when none came before, reads it:
    // so before any font is made). Throws tk::Error when Tk refuses a widget.
    TaktischeZeitApp(tk::Interp& interp, std::string main_window);
    // Takes away the commands and the binding that call into this object. Throws nothing: a
    // failure is written to standard error.
    ~TaktischeZeitApp();
    TaktischeZeitApp(TaktischeZeitApp const&) = delete;
    TaktischeZeitApp& operator=(TaktischeZeitApp const&) = delete;

    // Chooses the zone, hides the selection for good and starts the clock. The zone is chosen
    // once per run: any later call changes nothing.
    void set_zone(std::string const& zone);
    // Makes sure the refresh comes every second, just after each whole second of the wall
    // clock, and draws the face for the current instant.
    void update_time();
    // On the selection screen, places the zone buttons for the new size; once the clock runs,
    // redraws when the pending events are handled, if the notified size differs from the last
    // one.
    void on_resize(ConfigureEvent event);

private:
    std::string initial_geometry();
    void make_main_window();
    void make_prompt();
    void make_zone_buttons();
    void make_version_label();

    tk::Interp& interp;
    std::string root;
    std::chrono::hours offset { 0 };
    std::string zone_letter { "Z" };
    std::string canvas;
    std::string selection_label;
    std::string button_frame;
    std::optional<std::pair<int, int>> _last_size;
    bool _allow_resize { false };
    std::string version_label;
    ClockFace face;
    tk::MonotonicTimer refresh_timer;
    tk::IdleCall resize_redraw;
    tk::Command set_zone_command;
    tk::Command on_resize_command;
    std::optional<ButtonFramePlace> button_frame_place;
};

}
