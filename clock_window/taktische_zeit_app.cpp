#include "clock_window/taktische_zeit_app.h"

#include "clock_window/font_fitting.h"
#include "clock_window/pixels_per_point.h"
#include "clock_window/refresh_delay.h"
#include "tactical_time/tactical_time.h"
#include "toolkit/canvas.h"
#include "toolkit/entry_from_c.h"
#include "toolkit/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string_view>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace clock_window {

// Division rounded towards minus infinity, where C++ rounds towards zero.
static int floor_div(int dividend, int divisor)
{
    int quotient = dividend / divisor;
    return (dividend % divisor != 0 && (dividend < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// The window opens at 600×200 pixels where the toolkit draws a point as one pixel. Fonts and
// button heights are in points, which Tk scales by the display's density: the window grows with
// them, so that the selection screen looks the same on a 2× display. It never opens larger
// than the screen, whatever density the screen claims: it keeps its proportions and shrinks.
std::string TaktischeZeitApp::initial_geometry()
{
    double scale = std::max(1.0, interp.to_double(interp.eval({ "tk", "scaling" })));
    double screen_width = interp.eval_int({ "winfo", "screenwidth", root });
    double screen_height = interp.eval_int({ "winfo", "screenheight", root });
    scale = std::min({ scale, screen_width / 600, screen_height / 200 });
    long width = std::lround(600 * scale);
    long height = std::lround(200 * scale);
    // 100 pixels from the screen's top left corner, or nearer where the window would reach
    // beyond the screen's edge: the whole window lies on the screen.
    auto offset = [](long size, double screen_size) {
        return std::clamp(static_cast<long>(screen_size) - size, 0L, 100L);
    };
    return std::to_string(width) + "x" + std::to_string(height) + "+"
        + std::to_string(offset(width, screen_width)) + "+"
        + std::to_string(offset(height, screen_height));
}

// A face drawn large takes and frees many MiB at a time: what is free goes back to the system,
// or the process would keep it after the window is small again.
static void give_back_free_memory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

static std::string child_path(std::string const& parent, std::string_view name)
{
    return (parent == "." ? "" : parent) + "." + std::string(name);
}

TaktischeZeitApp::TaktischeZeitApp(tk::Interp& interp, std::string main_window)
    : interp(interp)
    , root(std::move(main_window))
    , refresh_timer(interp, [this] { update_time(); })
    , resize_redraw(interp,
          [this] {
              update_time();
              give_back_free_memory();
          })
    , set_zone_command(interp, "taktische_zeit_set_zone",
          [this](std::span<Tcl_Obj* const> arguments) {
              if (arguments.size() != 1)
                  throw tk::Error("wrong # args: should be \"taktische_zeit_set_zone zone\"");
              set_zone(Tcl_GetString(arguments[0]));
          })
    , on_resize_command(
          interp, "taktische_zeit_on_resize", [this](std::span<Tcl_Obj* const> arguments) {
              if (arguments.size() != 2)
                  throw tk::Error(
                      "wrong # args: should be \"taktische_zeit_on_resize width height\"");
              on_resize({ this->interp.to_int(tk::Obj::share(arguments[0])),
                  this->interp.to_int(tk::Obj::share(arguments[1])) });
          })
{
    interp.eval({ "wm", "title", root, std::string("Taktische Zeit by ") + maker_address });
    interp.eval({ "wm", "geometry", root, initial_geometry() });
    interp.eval({ root, "configure", "-background", "black" });

    canvas = child_path(root, "canvas");
    interp.eval({ "canvas", canvas, "-background", "black", "-highlightthickness", 0 });
    interp.eval({ "pack", canvas, "-expand", 1, "-fill", "both" });

    selection_label = child_path(root, "selection_label");
    interp.eval({ "label", selection_label, "-text", "Welche Zeitzone möchten Sie wählen:\n",
        "-foreground", "white", "-background", "black", "-font", tk::Obj::list({ "Helvetica", 14 }),
        "-justify", "center" });
    interp.eval({ "place", selection_label, "-relx", "0.5", "-rely", "0.3", "-anchor", "center" });

    // The focused button wears a white ring of this width; the others a black one, which the
    // black frame around them hides.
    char const* const focus_ring = "2p";
    button_frame = child_path(root, "button_frame");
    interp.eval({ "frame", button_frame, "-background", "black" });
    button_frame_place.emplace(
        interp, button_frame, canvas, interp.eval_int({ "winfo", "pixels", root, focus_ring }));

    struct ZoneButton {
        char const* zone_letter;
        char const* caption;
    };
    static constexpr std::array zone_buttons {
        ZoneButton { "A", "A = Winterzeit  ( UTC +1h )" },
        ZoneButton { "B", "B = Sommerzeit  ( UTC +2h )" },
        ZoneButton { "Z", "Z = UTC " },
    };
    tk::Obj const button_font = tk::Obj::list({ "Helvetica", 12 });
    // 18 text units wide, or as many more as the widest caption needs to show whole. A unit is
    // the width of "0" in the buttons' font, which Tk scales with the display's density.
    tk::Font const caption_font(interp, button_font);
    int unit = caption_font.measure("0");
    int widest = 0;
    for (auto const& button : zone_buttons)
        widest = std::max(widest, caption_font.measure(button.caption));
    tk::Obj const btn_cfg[] = { "-width", std::max(18, (widest + unit - 1) / unit), "-height", 2,
        "-font", button_font, "-highlightthickness", focus_ring, "-highlightcolor", "white",
        "-highlightbackground", "black" };
    for (auto const& button : zone_buttons) {
        std::string path = child_path(button_frame, std::string("zone_") + button.zone_letter);
        std::vector<tk::Obj> words { "button", path, "-text", button.caption, "-command",
            tk::Obj::list({ set_zone_command.name(), button.zone_letter }) };
        words.insert(words.end(), std::begin(btn_cfg), std::end(btn_cfg));
        interp.eval(words);
        interp.eval({ "pack", path, "-pady", 2 });
        // Return and the keypad's Enter press the focused button as Space does: with the
        // script that Tk binds to Space for every button.
        for (char const* key : { "<Return>", "<KP_Enter>" })
            interp.eval({ "bind", path, key, interp.eval({ "bind", "Button", "<space>" }) });
    }

    interp.eval(
        { "bind", root, "<Configure>", tk::Obj::list({ on_resize_command.name(), "%w", "%h" }) });

    version_label = child_path(root, "version_label");
    interp.eval({ "label", version_label, "-text", "Vers. 1.0", "-foreground", "white",
        "-background", "black", "-font", tk::Obj::list({ "Helvetica", 8 }) });
    interp.eval({ "place", version_label, "-relx", "0.98", "-rely", "0.02", "-anchor", "ne" });
}

TaktischeZeitApp::~TaktischeZeitApp()
{
    // The main window, and the binding with it, may be gone already; the commands go with
    // their fields.
    tk::guard_entry_from_c(
        [this] {
            if (interp.has_main_window() && interp.eval_int({ "winfo", "exists", root }))
                interp.eval({ "bind", root, "<Configure>", "" });
        },
        tk::write_to_standard_error);
}

void TaktischeZeitApp::set_zone(std::string const& zone)
{
    // A second press, with the mouse before the buttons are gone or with the keyboard on a
    // hidden button that still has the focus, changes nothing.
    if (_allow_resize)
        return;
    offset = tactical_time::zone_offset(zone);
    zone_letter = zone;
    interp.eval({ "place", "forget", selection_label });
    button_frame_place->forget();
    _allow_resize = true;
    update_time();
}

void TaktischeZeitApp::update_time()
{
    // One reading for the wait and the face: the face shows the second the wait is counted
    // from. Armed first, so that a drawing that fails (its error goes to the event loop's
    // report) does not stop the clock.
    auto const now = tactical_time::read_wall_clock();
    refresh_timer.arm(delay_to_next_second(now.into_second));
    draw_face(now.second);
}

void TaktischeZeitApp::draw_face(std::chrono::sys_seconds second)
{
    auto segments = tactical_time::segments_at(second, zone_letter, offset);
    int w = interp.eval_int({ "winfo", "width", canvas });
    int h = interp.eval_int({ "winfo", "height", canvas });

    // The fonts this redraw measures in, each made once and all freed when it ends. The size
    // the items show is measured in the toolkit's font, which they share and which costs no
    // new font; every other size in a font made only to measure, so that in the steady state
    // the one font made is the size above.
    std::optional<tk::Font> shown_font;
    std::map<int, tk::MeasuringFont> trial_fonts;
    auto extent_at = [&](int size, std::string_view text) -> TextExtent {
        if (size == shown.size) {
            if (!shown_font)
                shown_font.emplace(interp, tk::Obj::list({ font_family, size }));
            return { shown_font->measure(text), shown_font->linespace() };
        }
        auto& font = trial_fonts.try_emplace(size, interp, font_family, size).first->second;
        return { font.measure(text), font.linespace() };
    };
    double pixels_per_point = font_pixels_per_point(interp);
    int first_guess = shown.size
        ? *shown.size
        : guessed_font_size(w, h, segments.full_text.size(), pixels_per_point);
    int size = fitted_font_size(base_size, largest_font_size(base_size, h, pixels_per_point), w, h,
        first_guess, [&](int trial_size) { return extent_at(trial_size, segments.full_text); });
    // The measuring font is the final font.
    TextExtent line = extent_at(size, segments.full_text);
    int x = floor_div(w - line.width, 2);
    int y = floor_div(h, 2);
    tk::Obj const description = tk::Obj::list({ font_family, size });
    bool const new_size = size != shown.size;
    // After a new size the positions are read back from the items; otherwise they are as this
    // object set them last. (What it sets is remembered once the whole face is drawn: after a
    // drawing that failed, the next one reads them back again.)
    bool const new_room = std::pair(w, h) != shown.room;

    // An item is changed only where it differs from what the canvas holds: every change makes
    // the canvas repaint the item, and a refresh that changes nothing costs the X server
    // nothing.
    std::optional<std::pair<int, int>> changed_span;
    auto draw_or_update = [&](std::optional<int> id_ref, ShownPiece& piece, std::string const& text,
                              int width, char const* color) -> int {
        if (!id_ref) {
            int id = interp.eval_int({ canvas, "create", "text", x, y, "-text", text, "-font",
                description, "-fill", color, "-anchor", "w" });
            piece = { text, x, width };
            return id;
        }
        if (piece.text != text) {
            interp.eval({ canvas, "itemconfigure", *id_ref, "-text", text });
            int from = std::min(piece.x, x), to = std::max(piece.x + piece.width, x + width);
            changed_span = changed_span
                ? std::pair(std::min(changed_span->first, from), std::max(changed_span->second, to))
                : std::pair(from, to);
            piece.text = text;
        }
        if (new_size)
            interp.eval({ canvas, "itemconfigure", *id_ref, "-font", description });
        if (new_room) {
            auto xy = interp.to_list(interp.eval({ canvas, "coords", *id_ref }));
            piece.x = static_cast<int>(interp.to_double(xy.at(0)));
            shown.y = static_cast<int>(interp.to_double(xy.at(1)));
        }
        if (piece.x != x || shown.y != y) {
            interp.eval({ canvas, "coords", *id_ref, x, y });
            piece.x = x;
        }
        piece.width = width;
        return *id_ref;
    };

    struct Piece {
        std::optional<int>& id;
        std::string const& text;
        char const* color;
    };
    Piece const pieces[] = {
        { id_tag, segments.tag, "lime" },
        { id_stdmin, segments.std_min, "yellow" },
        { id_monat, segments.month_str, "lime" },
        { id_zone, segments.zone_str, "yellow" },
        { id_year, segments.year_str, "lime" },
    };
    for (size_t i = 0; i < std::size(pieces); ++i) {
        int width = extent_at(size, pieces[i].text).width;
        pieces[i].id
            = draw_or_update(pieces[i].id, shown.pieces[i], pieces[i].text, width, pieces[i].color);
        x += width;
    }
    shown.size = size;
    shown.y = y;
    shown.room = std::pair(w, h);
    // The canvas repaints the items' boxes, which are one line high; glyphs of some faces
    // reach a little beyond it (5 pixels at 300 points). When a text changes, repaint the
    // pieces that changed with a quarter of a line to spare above and below and an eighth to
    // the sides, so that nothing of the old text stays. (A new size repaints the whole canvas
    // anyway.)
    if (changed_span) {
        int margin = line.linespace * 3 / 4;
        int side = line.linespace / 8;
        tk::repaint_canvas_area(interp, canvas, changed_span->first - side, y - margin,
            changed_span->second + side, y + margin);
    }
}

void TaktischeZeitApp::on_resize(ConfigureEvent event)
{
    // On the selection screen a new size of the window, or of the buttons' frame once its
    // buttons are packed, only moves the frame.
    if (!_allow_resize) {
        button_frame_place->place();
        return;
    }
    std::pair size { event.width, event.height };
    if (_last_size == size)
        return;
    _last_size = size;
    shown.room.reset();
    // Once the notifications pending now are handled: a burst of them costs one redraw. The
    // redraw arms the refresh afresh, so one refresh stays pending.
    resize_redraw.schedule();
}

}
