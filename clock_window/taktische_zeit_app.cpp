#include "clock_window/taktische_zeit_app.h"

#include "clock_window/look.h"
#include "clock_window/pixels_per_point.h"
#include "clock_window/refresh_delay.h"
#include "clock_window/release.h"
#include "tactical_time/tactical_time.h"
#include "toolkit/entry_from_c.h"
#include "toolkit/font.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace clock_window {

static tk::Obj font_of(look::FontSpec font)
{
    return tk::Obj::list({ font.family, font.size });
}

static void place(tk::Interp& interp, std::string const& widget, look::Place where)
{
    interp.eval(
        { "place", widget, "-relx", where.relx, "-rely", where.rely, "-anchor", where.anchor });
}

// Grown with Tk's points, as its fonts and buttons are, so that the selection looks the same at
// any density; never larger than the screen, whatever density it claims.
std::string TaktischeZeitApp::initial_geometry()
{
    double scale = std::max(1.0, font_pixels_per_point(interp));
    double screen_width = interp.eval_int({ "winfo", "screenwidth", root });
    double screen_height = interp.eval_int({ "winfo", "screenheight", root });
    scale = std::min(
        { scale, screen_width / look::window_width, screen_height / look::window_height });
    long width = std::lround(look::window_width * scale);
    long height = std::lround(look::window_height * scale);
    // Nearer the corner where the window would reach beyond the screen's edge.
    auto inset = [](long size, double screen_size) {
        return std::clamp(static_cast<long>(screen_size) - size, 0L, look::window_inset);
    };
    return std::to_string(width) + "x" + std::to_string(height) + "+"
        + std::to_string(inset(width, screen_width)) + "+"
        + std::to_string(inset(height, screen_height));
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

TaktischeZeitApp::TaktischeZeitApp(tk::Interp& toolkit, std::string main_window)
    : interp(toolkit)
    , root(std::move(main_window))
    , canvas(child_path(root, "canvas"))
    , face(interp, canvas)
    , refresh_timer(interp, [this] { update_time(); })
    , resize_redraw(interp,
          [this] {
              update_time();
              give_back_free_memory();
          })
    , set_zone_command(interp, "taktische_zeit_set_zone", { 1, "zone" },
          [this](std::span<Tcl_Obj* const> arguments) {
              set_zone(std::string(tk::Obj::share(arguments[0]).text()));
          })
    , on_resize_command(interp, "taktische_zeit_on_resize", { 2, "width height" },
          [this](std::span<Tcl_Obj* const> arguments) {
              on_resize({ interp.to_int(tk::Obj::share(arguments[0])),
                  interp.to_int(tk::Obj::share(arguments[1])) });
          })
{
    make_main_window();
    make_prompt();
    make_zone_buttons();
    interp.eval(
        { "bind", root, "<Configure>", tk::Obj::list({ on_resize_command.name(), "%w", "%h" }) });
    make_version_label();
}

// The title, the opening size and place, and the canvas that fills the window.
void TaktischeZeitApp::make_main_window()
{
    interp.eval({ "wm", "title", root, std::string(look::title_before_address) + maker_address });
    interp.eval({ "wm", "geometry", root, initial_geometry() });
    interp.eval({ root, "configure", "-background", look::background });
    interp.eval({ "canvas", canvas, "-background", look::background, "-highlightthickness", 0 });
    interp.eval({ "pack", canvas, "-expand", 1, "-fill", "both" });
}

void TaktischeZeitApp::make_prompt()
{
    selection_label = child_path(root, "selection_label");
    interp.eval({ "label", selection_label, "-text", look::prompt, "-foreground", look::text_colour,
        "-background", look::background, "-font", font_of(look::prompt_font), "-justify",
        "center" });
    place(interp, selection_label, look::prompt_place);
}

// As many more text units than look::button_width as the widest caption needs to show whole. A
// unit is the width of "0" in the buttons' font, which Tk scales with the display's density.
static int zone_button_width(tk::Interp& interp, tk::Obj const& button_font)
{
    tk::Font const caption_font(interp, button_font);
    int unit = caption_font.measure("0");
    int widest = 0;
    for (auto const& button : look::zone_buttons)
        widest = std::max(widest, caption_font.measure(button.caption));
    return std::max(look::button_width, (widest + unit - 1) / unit);
}

// The frame of the three zone buttons, placed by button_frame_place, and the buttons in it, all
// as wide as the widest caption needs.
void TaktischeZeitApp::make_zone_buttons()
{
    button_frame = child_path(root, "button_frame");
    interp.eval({ "frame", button_frame, "-background", look::background });
    button_frame_place.emplace(interp, button_frame, canvas,
        interp.eval_int({ "winfo", "pixels", root, look::focus_ring_width }));

    tk::Obj const button_font = font_of(look::button_font);
    tk::Obj const options[] = { "-width", zone_button_width(interp, button_font), "-height",
        look::button_height, "-font", button_font, "-highlightthickness", look::focus_ring_width,
        "-highlightcolor", look::focus_ring_colour, "-highlightbackground", look::background };
    // Return and the keypad's Enter press the focused button as Space does: with the script
    // that Tk binds to Space for every button.
    tk::Obj const press = interp.eval({ "bind", "Button", "<space>" });
    for (auto const& button : look::zone_buttons) {
        std::string path = child_path(button_frame, std::string("zone_") + button.zone_letter);
        std::vector<tk::Obj> words { "button", path, "-text", button.caption, "-command",
            tk::Obj::list({ set_zone_command.name(), button.zone_letter }) };
        words.insert(words.end(), std::begin(options), std::end(options));
        interp.eval(words);
        interp.eval({ "pack", path, "-pady", look::button_gap });
        for (char const* key : { "<Return>", "<KP_Enter>" })
            interp.eval({ "bind", path, key, press });
    }
}

void TaktischeZeitApp::make_version_label()
{
    version_label = child_path(root, "version_label");
    interp.eval({ "label", version_label, "-text",
        std::string(look::version_before_number) + version, "-foreground", look::text_colour,
        "-background", look::background, "-font", font_of(look::version_font) });
    place(interp, version_label, look::version_place);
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
        interp.report());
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
    // from. The refresh is armed once, to repeat every second in step with the wall clock, and
    // again only when the wall clock was stepped away from it; armed before the drawing, so
    // that a drawing that fails (its error goes to the event loop's report) does not stop the
    // clock.
    auto const now = tactical_time::read_wall_clock();
    auto until_refresh = refresh_timer.until_next_expiry();
    if (!until_refresh || !refresh_in_step(now.into_second, *until_refresh))
        refresh_timer.arm(delay_to_next_second(now.into_second), refresh_period);
    face.draw(tactical_time::segments_at(now.second, zone_letter, offset));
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
    // Once the notifications pending now are handled: a burst of them costs one redraw. The
    // refresh stays where it is: one stays pending.
    resize_redraw.schedule();
}

}
