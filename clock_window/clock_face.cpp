#include "clock_window/clock_face.h"

#include "clock_window/font_fitting.h"
#include "clock_window/look.h"
#include "clock_window/pixels_per_point.h"
#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/window_size.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace clock_window {

namespace {

    // Division rounded towards minus infinity, where C++ rounds towards zero.
    int floor_div(int dividend, int divisor)
    {
        int quotient = dividend / divisor;
        return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1
                                                                            : quotient;
    }

    // The fonts one drawing measures in: the size the items show in the font the face holds
    // for it, every other size in a trial font of its own, freed when the drawing ends unless
    // the face takes it to hold for the size it shows from then on.
    class DrawingFonts {
    public:
        DrawingFonts(tk::Interp& interp, std::optional<int> shown_size, tk::MeasuringFont* shown)
            : m_interp(interp)
        {
            // A steady drawing measures two sizes: the one shown and the one above.
            m_fonts.reserve(2);
            if (shown_size && shown)
                m_fonts.push_back({ *shown_size, shown, nullptr, std::nullopt });
        }

        // The extent of `line` at `size`, measured once in a drawing: the size search and the
        // centring ask for the size it finds again.
        TextExtent line_at(int size, std::string_view line)
        {
            Measured& measured = font_at(size);
            if (!measured.line)
                measured.line = { measured.font->measure(line), measured.font->linespace() };
            return *measured.line;
        }

        int width_at(int size, std::string_view text) { return font_at(size).font->measure(text); }

        // The trial font of `size`, which a measurement of this drawing opened, for the face to
        // hold; null for the size the face holds already.
        std::unique_ptr<tk::MeasuringFont> take(int size)
        {
            auto trial = std::find_if(m_fonts.begin(), m_fonts.end(),
                [&](Measured const& font) { return font.size == size && font.trial; });
            return trial == m_fonts.end() ? nullptr : std::move(trial->trial);
        }

    private:
        struct Measured {
            int size;
            tk::MeasuringFont* font;
            // The trial font of the size, where this drawing opened it.
            std::unique_ptr<tk::MeasuringFont> trial;
            std::optional<TextExtent> line;
        };

        Measured& font_at(int size)
        {
            auto measured = std::find_if(m_fonts.begin(), m_fonts.end(),
                [&](Measured const& font) { return font.size == size; });
            if (measured != m_fonts.end())
                return *measured;
            auto trial = std::make_unique<tk::MeasuringFont>(m_interp, look::font_family, size);
            tk::MeasuringFont* font = trial.get();
            return m_fonts.emplace_back(Measured { size, font, std::move(trial), std::nullopt });
        }

        tk::Interp& m_interp;
        std::vector<Measured> m_fonts;
    };

}

ClockFace::ClockFace(tk::Interp& toolkit, std::string canvas_path)
    : interp(toolkit)
    , canvas(std::move(canvas_path))
    , warm_next_minutes_band(toolkit, [this] { warm_band(); })
{ }

void ClockFace::draw(tactical_time::Segments const& segments)
{
    // Before anything is measured or drawn in the font: what FreeType would read of a file cut
    // short faults, and a file written over holds other tables than it read.
    if (shown_font && tk::font_files_changed())
        open_font_anew();
    auto [w, h] = tk::window_size(interp, canvas);
    if (!let_go_of_fonts)
        let_go_of_fonts.emplace(interp, canvas, [this] { shown_font.reset(); });
    std::optional<int> shown_size;
    if (shown_font)
        shown_size = shown_font->size;
    DrawingFonts fonts(interp, shown_size, shown_font ? shown_font->measuring.get() : nullptr);
    double pixels_per_point = font_pixels_per_point(interp);
    int first_guess = shown_size
        ? *shown_size
        : guessed_font_size(w, h, segments.full_text.size(), pixels_per_point);
    int size = fitted_font_size(
        { look::base_size, largest_font_size(look::base_size, h, pixels_per_point), first_guess },
        { w, h }, [&](int trial_size) { return fonts.line_at(trial_size, segments.full_text); });
    TextExtent line = fonts.line_at(size, segments.full_text);
    bool new_font = size != shown_size;
    // The description of the items' font, made for a new size only.
    tk::Obj const description
        = new_font ? tk::Obj::list({ look::font_family, size }) : shown_font->description;
    Pen pen { floor_div(w - line.width, 2), floor_div(h, 2), description, new_font, std::nullopt,
        false };

    Piece const pieces[] = {
        { id_tag, shown[0], segments.tag, look::piece_colours[0] },
        { id_stdmin, shown[1], segments.std_min, look::piece_colours[1] },
        { id_monat, shown[2], segments.month_str, look::piece_colours[2] },
        { id_zone, shown[3], segments.zone_str, look::piece_colours[3] },
        { id_year, shown[4], segments.year_str, look::piece_colours[4] },
    };
    for (Piece const& piece : pieces) {
        int width = fonts.width_at(size, piece.text);
        piece.id_ref = draw_or_update(pen, piece, width);
        pen.x += width;
    }
    if (pen.new_font) {
        if (!other_font_reported)
            report_other_font(size);
        shown_font.emplace(ShownFont { size, description, fonts.take(size) });
    }
    shown_y = pen.y;
    shown_linespace = line.linespace;
    if (pen.changed)
        repaint_band(pen.changed->first, pen.changed->second);
    // The canvas redisplays for an item made, moved or given a new font or text (items are made
    // only by a drawing in a new font), and by itself for every new size and exposure: after
    // each, the font the items share lets go of the pixmap. That this frees the pixmap rests on
    // how Tk 8.6 and 9.0 keep a font's XftDraw (one for each font, pointed at each drawable it
    // draws into, and kept between), which Tk does not promise:
    // ClockStep.TheServerKeepsNoPixmapOfARedisplay asks the X server, on both.
    if (!let_go_of_redisplay)
        let_go_of_redisplay.emplace(interp, canvas,
            [this] { tk::Font(interp, shown_font->description).let_go_of_last_drawing(); });
    if (pen.new_font || pen.changed || pen.moved)
        let_go_of_redisplay->schedule();
    if (pen.new_font || pen.moved)
        warm_next_minutes_band.schedule_last();
}

// Glyphs of some faces reach beyond their item's box (URW's Nimbus Mono PS: docs/design.md): a
// stretch of the line is repainted with a quarter of a line to spare above and below, an eighth
// at the sides.
void ClockFace::repaint_band(int from, int to)
{
    int margin = shown_linespace * 3 / 4;
    int side = shown_linespace / 8;
    tk::repaint_canvas_area(
        interp, canvas, from - side, shown_y - margin, to + side, shown_y + margin);
}

// After the redisplay of a new size, the band that the next new minute repaints (hour and
// minute) is repainted once on its own: the X server then takes the memory for a pixmap of
// that size, which the whole window's redisplay did not leave it (glibc maps a block that large
// afresh and unmaps it when freed), and gives the next minute memory it has touched already.
// The same pixels are drawn again.
void ClockFace::warm_band()
{
    if (!shown_font)
        return;
    repaint_band(shown[1].x, shown[1].x + shown[1].width);
    if (let_go_of_redisplay)
        let_go_of_redisplay->schedule();
}

// A package upgrade writes a font file in place, a full disk leaves it short. The items show
// the version label's font for a moment (one Tk has open already), so that Tk frees the face's
// font and the font library the file; the drawing gives them the face's font again, in what
// the file holds now, or where it is no font any more, in what Tk falls back to, which is
// said as any face not asked for is.
void ClockFace::open_font_anew()
{
    tk::Obj const stand_in = tk::Obj::list({ look::version_font.family, look::version_font.size });
    // The face's measuring font holds the file too.
    shown_font.reset();
    tk::open_font_files_anew(interp, [&] {
        for (auto const* id : { &id_tag, &id_stdmin, &id_monat, &id_zone, &id_year }) {
            if (*id)
                interp.eval({ canvas, "itemconfigure", **id, "-font", stand_in });
        }
    });
    other_font_reported = false;
}

// Where the font library cannot open the face (too few files may be open, under `ulimit -n 6`)
// or has none of that size, Tk draws another, which does not grow with the window; where it
// finds no monospaced face for the family (its configuration half read, under `ulimit -n 6`
// with the machine's own), another whose widths change with the digits: said once.
void ClockFace::report_other_font(int size)
{
    tk::Obj const description = tk::Obj::list({ look::font_family, size });
    auto actual = [&](char const* attribute) {
        return interp.eval({ "font", "actual", description, attribute });
    };
    int actual_size = interp.to_int(actual("-size"));
    bool other_size = std::abs(actual_size - size) > 1;
    bool proportional = interp.eval_int({ "font", "metrics", description, "-fixed" }) == 0;
    if (!other_size && !proportional)
        return;
    other_font_reported = true;
    interp.report()(std::string(look::font_family) + " at " + std::to_string(size)
        + " points is drawn in " + std::string(actual("-family").text()) + " at "
        + std::to_string(actual_size) + " points: the font library gave no "
        + (other_size ? "face of that size" : "monospaced face"));
}

// Every change makes the canvas repaint the item: a refresh that changes nothing costs the X
// server nothing.
int ClockFace::draw_or_update(Pen& pen, Piece const& piece, int width)
{
    Shown& shown_piece = piece.shown;
    if (!piece.id_ref) {
        int id = interp.eval_int({ canvas, "create", "text", pen.x, pen.y, "-text", piece.text,
            "-font", pen.final_font, "-fill", piece.color, "-anchor", "w" });
        shown_piece = { piece.text, pen.x, width };
        return id;
    }
    int id = *piece.id_ref;
    if (shown_piece.text != piece.text) {
        interp.eval({ canvas, "itemconfigure", id, "-text", piece.text });
        int from = std::min(shown_piece.x, pen.x);
        int to = std::max(shown_piece.x + shown_piece.width, pen.x + width);
        pen.changed = pen.changed
            ? std::pair(std::min(pen.changed->first, from), std::max(pen.changed->second, to))
            : std::pair(from, to);
        shown_piece.text = piece.text;
    }
    if (pen.new_font)
        interp.eval({ canvas, "itemconfigure", id, "-font", pen.final_font });
    if (shown_piece.x != pen.x || shown_y != pen.y) {
        interp.eval({ canvas, "coords", id, pen.x, pen.y });
        shown_piece.x = pen.x;
        pen.moved = true;
    }
    shown_piece.width = width;
    return id;
}

}
