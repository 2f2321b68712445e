#include "support/clock_fixture.h"

#include "tactical_time/tactical_time.h"

#include <sstream>
#include <thread>
#include <tk.h>

using namespace std::chrono;

ClockFixture::ClockFixture()
{
    interp.process_pending_events();
    app = std::make_unique<clock_window::TaktischeZeitApp>(interp, ".");
    pump_until([&] { return eval_int({ "winfo", "ismapped", "." }) == 1; });
    settle();
}

ClockFixture::~ClockFixture()
{
    if (m_redraw_counter)
        eval({ "trace", "remove", "execution", "winfo", "enter", m_redraw_counter->name() });
}

bool ClockFixture::pump_until(std::function<bool()> const& done, milliseconds timeout)
{
    auto deadline = steady_clock::now() + timeout;
    while (!done()) {
        if (steady_clock::now() > deadline)
            return false;
        if (!Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT))
            std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

void ClockFixture::pump_for(milliseconds period)
{
    pump_until([] { return false; }, period);
}

void ClockFixture::settle()
{
    // A round trip to the server brings in every event it has sent until now.
    XSync(Tk_Display(Tk_MainWindow(interp.raw())), False);
    interp.process_pending_events();
    XSync(Tk_Display(Tk_MainWindow(interp.raw())), False);
    interp.process_pending_events();
}

void ClockFixture::resize(int width, int height)
{
    eval({ "wm", "geometry", ".", std::to_string(width) + "x" + std::to_string(height) });
    // Asked of Tk's C API, not through "winfo", which the redraw counter watches.
    Tk_Window canvas
        = Tk_NameToWindow(interp.raw(), app->canvas.c_str(), Tk_MainWindow(interp.raw()));
    pump_until([&] { return Tk_Width(canvas) == width && Tk_Height(canvas) == height; });
    settle();
}

void ClockFixture::choose_zone(char const* letter)
{
    eval({ app->button_frame + ".zone_" + letter, "invoke" });
    settle();
}

std::string ClockFixture::eval(std::initializer_list<tk::Obj> words)
{
    return std::string(interp.eval(words).text());
}

int ClockFixture::eval_int(std::initializer_list<tk::Obj> words)
{
    return interp.eval_int(words);
}

std::vector<int> ClockFixture::canvas_items()
{
    // The face's text items; a canvas holds one more item, which draws nothing, once it has
    // repainted an area.
    std::istringstream ids(eval({ app->canvas, "find", "all" }));
    std::vector<int> items;
    for (int id; ids >> id;) {
        if (eval({ app->canvas, "type", id }) == "text")
            items.push_back(id);
    }
    return items;
}

std::vector<std::optional<int>> ClockFixture::item_ids() const
{
    return { app->id_tag, app->id_stdmin, app->id_monat, app->id_zone, app->id_year };
}

std::string ClockFixture::face_text()
{
    std::string text;
    for (auto id : item_ids()) {
        if (id)
            text += eval({ app->canvas, "itemcget", *id, "-text" });
    }
    return text;
}

bool ClockFixture::face_shows_current_time(std::string const& zone)
{
    auto offset = tactical_time::zone_offset(zone);
    auto now = system_clock::now();
    std::string face = face_text();
    for (auto instant : { now, now - milliseconds(1500) }) {
        if (tactical_time::segments_at(floor<seconds>(instant), zone, offset).full_text == face)
            return true;
    }
    return false;
}

int ClockFixture::shown_font_size()
{
    auto font = interp.to_list(interp.eval({ app->canvas, "itemcget", *app->id_tag, "-font" }));
    return interp.to_int(font.at(1));
}

void ClockFixture::count_redraws()
{
    m_redraw_counter = std::make_unique<tk::Command>(
        interp, "test_count_redraw", [this](std::span<Tcl_Obj* const> words) {
            // Called with the traced command's words and the operation.
            auto command = interp.to_list(tk::Obj::share(words[0]));
            if (command.size() == 3 && command[1].text() == "width"
                && command[2].text() == app->canvas) {
                ++redraws;
                last_redraw = steady_clock::now();
            }
        });
    eval({ "trace", "add", "execution", "winfo", "enter", m_redraw_counter->name() });
}
