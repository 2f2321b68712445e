#pragma once

#include "tactical_time/tactical_time.h"
#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/interp.h"
#include "toolkit/when_destroyed.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace clock_window {

// The tactical time drawn on a canvas: five text items in one line, at the largest font size
// that fits the canvas, centred. The items are made at the first drawing and afterwards only
// changed, and only where they differ from what this object last gave them.
class ClockFace {
public:
    ClockFace(tk::Interp& interp, std::string canvas);

    // Draws `segments` fitted to the canvas's size now.
    void draw(tactical_time::Segments const& segments);

private:
    // What a drawing last gave an item.
    struct Shown {
        std::string text;
        int x { 0 };
        int width { 0 };
    };
    // One piece of the line to draw: its item, what that item shows, its text and colour.
    struct Piece {
        std::optional<int>& id_ref;
        Shown& shown;
        std::string const& text;
        char const* color;
    };
    // The font the items show once they all have it: its size, its description, and the font
    // the drawings measure in at that size (opened by the drawing that first showed it: the
    // face that the items are drawn in).
    struct ShownFont {
        int size;
        tk::Obj description;
        std::unique_ptr<tk::MeasuringFont> measuring;
    };
    // Where the drawing under way puts the next item, and in which font.
    struct Pen {
        int x;
        int y;
        tk::Obj const& final_font;
        bool new_font;
        // The stretch of the line whose text changed, from left to right.
        std::optional<std::pair<int, int>> changed;
        // Whether an item moved.
        bool moved;
    };

    // Makes the piece's item at the pen, or changes it to the piece; gives its handle.
    int draw_or_update(Pen& pen, Piece const& piece, int width);
    // Repaints the line from `from` to `to` across, with room to spare.
    void repaint_band(int from, int to);
    // Repaints the band of the hour and minute once more, after a redisplay at a new size.
    void warm_band();
    // Says, once, when Tk draws the face's font of `size` in a font of another size.
    void report_other_font(int size);
    // After the face's font file changed under the running clock: the items let go of the
    // font, and the next drawing opens its file anew.
    void open_font_anew();

    tk::Interp& interp;
    std::string canvas;
    // After each redisplay of the canvas, from the first drawing on: the server frees what the
    // redisplay drew into.
    std::optional<tk::AfterRedisplay> let_go_of_redisplay;
    // After that, when the canvas was redisplayed at a new size (warm_band).
    tk::IdleCall warm_next_minutes_band;
    std::optional<int> id_tag, id_stdmin, id_monat, id_zone, id_year;
    std::array<Shown, 5> shown;
    std::optional<ShownFont> shown_font;
    // From the first drawing on: the measuring font lets go of the toolkit's font it may hold
    // (where it measures in Tk's own) before Tk frees the fonts with the main window.
    std::optional<tk::WhenDestroyed> let_go_of_fonts;
    // The line's place and height on the canvas.
    int shown_y { 0 };
    int shown_linespace { 0 };
    // Whether it was said that the toolkit draws the face in a font other than the one asked for.
    bool other_font_reported { false };
};

}
