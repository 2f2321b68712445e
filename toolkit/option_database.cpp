#include "toolkit/option_database.h"

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace tk {

// Tk reads the user's resources into the option database at the userDefault priority (60);
// an option added at the highest priority wins over every one of them.
static constexpr int above_user_resources = 100;

// Enters, for the widgets of class `widget_class`, each option that `widget` knows with the
// default Tk gives it (the fourth word of each entry of its configure list).
static void add_defaults_of(
    Interp& interp, std::string const& widget, std::string const& widget_class)
{
    for (Obj const& entry : interp.to_list(interp.eval({ widget, "configure" }))) {
        auto words = interp.to_list(entry);
        // A synonym has two words; an option without a name in the database is never looked up.
        if (words.size() != 5 || words[1].text().empty())
            continue;
        interp.eval({ "option", "add", "*" + widget_class + "." + std::string(words[1].text()),
            words[3], above_user_resources });
    }
}

void use_built_in_widget_options(Interp& interp, std::initializer_list<char const*> widget_commands)
{
    // A frame looks up "use" in the database although it is no option of a frame: a window id
    // there embeds the frame in that window, and Tk crashes.
    interp.eval({ "option", "add", "*Frame.use", "", above_user_resources });
    std::string const probe = ".tk_built_in_options_probe";
    for (char const* command : widget_commands) {
        // A widget made only to read its defaults off. Where a resource holds a value Tk refuses
        // for it, the widget takes the main window's default for that option the second time.
        bool made = false;
        try {
            interp.eval({ command, probe });
            made = true;
        } catch (Error const&) { }
        if (!made) {
            // Its class is not known without the widget: a first letter in capitals for Tk's own.
            std::string widget_class = command;
            widget_class[0] = static_cast<char>(std::toupper(widget_class[0]));
            add_defaults_of(interp, ".", widget_class);
            interp.eval({ command, probe });
        }
        std::string widget_class(interp.eval({ "winfo", "class", probe }).text());
        add_defaults_of(interp, probe, widget_class);
        interp.eval({ "destroy", probe });
    }
    // The main window took the resources when Tk made it, before any of this: it goes back to
    // Tk's defaults, but for the options that only its making decides.
    static std::set<std::string_view> const fixed_at_making
        = { "-class", "-colormap", "-container", "-screen", "-use", "-visual" };
    for (Obj const& entry : interp.to_list(interp.eval({ ".", "configure" }))) {
        auto words = interp.to_list(entry);
        if (words.size() == 5 && !fixed_at_making.contains(words[0].text())
            && words[3].text() != words[4].text())
            interp.eval({ ".", "configure", words[0], words[3] });
    }
}

}
