#pragma once

// The clock's fixed look: every colour, font, caption, place and size that its window shows.

#include <array>

namespace clock_window::look {

struct FontSpec {
    char const* family;
    int size; // points
};

// A place in the main window: relative x and y, and which point of the widget lies there.
struct Place {
    double relx;
    double rely;
    char const* anchor;
};

// The main window opens at this size where a point is a pixel, at most `window_inset` pixels
// from the screen's top left corner.
inline constexpr int window_width = 600;
inline constexpr int window_height = 200;
inline constexpr long window_inset = 100;
inline constexpr char const* title_before_address = "Taktische Zeit by ";
inline constexpr char const* background = "black";
inline constexpr char const* text_colour = "white";

// The selection screen.
inline constexpr char const* prompt = "Welche Zeitzone möchten Sie wählen:\n";
inline constexpr FontSpec prompt_font { "Helvetica", 14 };
inline constexpr Place prompt_place { 0.5, 0.3, "center" };
inline constexpr Place buttons_place { 0.5, 0.7, "center" };

struct ZoneButton {
    char const* zone_letter;
    char const* caption;
};
inline constexpr std::array zone_buttons {
    ZoneButton { "A", "A = Winterzeit  ( UTC +1h )" },
    ZoneButton { "B", "B = Sommerzeit  ( UTC +2h )" },
    ZoneButton { "Z", "Z = UTC " },
};
inline constexpr FontSpec button_font { "Helvetica", 12 };
// Text units of the width of "0" at the least, and lines of text.
inline constexpr int button_width = 18;
inline constexpr int button_height = 2;
inline constexpr int button_gap = 2; // pixels above and below each
// The focused button wears a ring of this colour and width; the others a ring of the
// background's colour, which the frame around them hides.
inline constexpr char const* focus_ring_colour = "white";
inline constexpr char const* focus_ring_width = "2p";

// The version label, on both screens: "Vers. " and the version.
inline constexpr char const* version_before_number = "Vers. ";
inline constexpr FontSpec version_font { "Helvetica", 8 };
inline constexpr Place version_place { 0.98, 0.02, "ne" };

// The face: one line in the largest size from `base_size` points up that fits, in the colours
// of its five pieces, day, hour and minute, month, zone and year.
inline constexpr char const* font_family = "Courier";
inline constexpr int base_size = 24;
inline constexpr std::array<char const*, 5> piece_colours { "lime", "yellow", "lime", "yellow",
    "lime" };
// Courier and the faces that stand in for it advance by this much of the font's pixel size,
// rounded to whole pixels, and space their lines by this much.
inline constexpr double advance_per_pixel_size = 0.6;
inline constexpr double linespace_per_pixel_size = 1.133;

}
