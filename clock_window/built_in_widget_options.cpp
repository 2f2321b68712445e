#include "clock_window/built_in_widget_options.h"

#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace clock_window {

// Tk reads the user's resources into the option database at the userDefault priority (60);
// an option added at the highest priority wins over every one of them.
static constexpr int above_user_resources = 100;

// Enters, for the widgets of class `widget_class`, each option of `options` (a widget's
// configure list) with the default Tk gives it (the fourth word of each entry).
static void add_defaults(
    tk::Interp& interp, tk::Obj const& options, std::string const& widget_class)
{
    for (tk::Obj const& entry : interp.to_list(options)) {
        auto words = interp.to_list(entry);
        // A synonym has two words; an option without a name in the database is never looked up.
        if (words.size() != 5 || words[1].text().empty())
            continue;
        interp.eval({ "option", "add", "*" + widget_class + "." + std::string(words[1].text()),
            words[3], above_user_resources });
    }
}

// Enters, for the widgets of class `widget_class`, the default of `option` ("-foreground", or
// its name in the database, "foreground") from the first of `known_options` (configure lists)
// that has it, once for each class: tells whether it did.
static bool add_default_of(tk::Interp& interp, std::vector<tk::Obj> const& known_options,
    std::string const& option, std::string const& widget_class, std::set<std::string>& added)
{
    for (tk::Obj const& options : known_options) {
        for (tk::Obj const& entry : interp.to_list(options)) {
            auto words = interp.to_list(entry);
            if (words.size() == 5 && !words[1].text().empty()
                && (words[0].text() == option || words[1].text() == option)) {
                std::string pattern = "*" + widget_class + "." + std::string(words[1].text());
                if (!added.insert(pattern).second)
                    return false;
                interp.eval({ "option", "add", pattern, words[3], above_user_resources });
                return true;
            }
        }
    }
    return false;
}

void use_built_in_widget_options(
    tk::Interp& interp, std::initializer_list<char const*> widget_commands)
{
    // A frame looks up "use" in the database although it is no option of a frame: a window id
    // there embeds the frame in that window, and Tk crashes.
    interp.eval({ "option", "add", "*Frame.use", "", above_user_resources });
    // An image's name is looked up after the widget's options are read, so that its error
    // names no option: no widget of the clock shows an image.
    interp.eval({ "option", "add", "*image", "", above_user_resources });
    // Tk decides it as it makes the main window, inside Tk_Init, and a container takes no
    // widgets of its own.
    if (interp.eval_int({ "winfo", "exists", "." })
        && interp.to_int(interp.eval({ ".", "cget", "-container" })))
        throw tk::Error("the X resources make the main window a container (-container 1), "
                        "which can hold none of the clock's widgets");
    // A widget made only to read its defaults off, for each class. Where a resource holds a
    // value Tk refuses for one of its options, the option takes the default that the main
    // window or another class gives an option of that name, and the widget is made again.
    std::string const probe = ".tk_built_in_options_probe";
    std::vector<tk::Obj> known_options { interp.eval({ ".", "configure" }) };
    std::set<std::string> added;
    // Whether the widget was made; when it was not and `last_try`, Tk's error.
    auto read_defaults = [&](char const* command, bool last_try) {
        // The class is not known without the widget: Tk's own are named so.
        std::string widget_class = command;
        widget_class[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(command[0])));
        for (;;) {
            try {
                interp.eval({ command, probe });
                break;
            } catch (tk::Error const& error) {
                // Tk names the option in the error's trace only, as "-foreground" or
                // "foreground": (database entry for "-foreground" in widget ... Its error code
                // names the value Tk refused (TK LOOKUP COLOR bogus), not the option.
                std::string trace(interp.eval({ "set", "::errorInfo" }).text());
                std::string const lead = "(database entry for \"";
                auto start = trace.find(lead);
                std::string option;
                if (start != std::string::npos) {
                    start += lead.size();
                    option = trace.substr(start, trace.find('"', start) - start);
                    if (add_default_of(interp, known_options, option, widget_class, added))
                        continue;
                }
                if (last_try && !option.empty())
                    throw tk::Error("the X resources give " + option + " of every " + command
                        + " a value Tk refuses, and nothing of the clock's has a default for it: "
                        + error.what());
                if (last_try)
                    throw;
                return false;
            }
        }
        tk::Obj options = interp.eval({ probe, "configure" });
        add_defaults(interp, options, std::string(interp.eval({ "winfo", "class", probe }).text()));
        known_options.push_back(options);
        interp.eval({ "destroy", probe });
        return true;
    };
    std::vector<char const*> refused;
    for (char const* command : widget_commands) {
        if (!read_defaults(command, false))
            refused.push_back(command);
    }
    for (char const* command : refused)
        read_defaults(command, true);
    // The main window took the resources when Tk made it, before any of this: it goes back to
    // Tk's defaults, but for the options that only its making decides.
    static std::set<std::string_view> const fixed_at_making
        = { "-class", "-colormap", "-container", "-screen", "-use", "-visual" };
    for (tk::Obj const& entry : interp.to_list(interp.eval({ ".", "configure" }))) {
        auto words = interp.to_list(entry);
        if (words.size() == 5 && !fixed_at_making.contains(words[0].text())
            && words[3].text() != words[4].text())
            interp.eval({ ".", "configure", words[0], words[3] });
    }
}

}
