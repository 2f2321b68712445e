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

// Options that no widget of the clock has but that Tk looks up all the same.
static void leave_out_options_looked_up_anyway(tk::Interp& interp)
{
    // A frame looks up "use" in the database although it is no option of a frame: a window id
    // there embeds the frame in that window, and Tk crashes.
    interp.eval({ "option", "add", "*Frame.use", "", above_user_resources });
    // An image's name is looked up after the widget's options are read, so that its error
    // names no option: no widget of the clock shows an image.
    interp.eval({ "option", "add", "*image", "", above_user_resources });
}

// Tk decides it as it makes the main window, inside Tk_Init, and a container takes no widgets
// of its own.
static void refuse_a_main_window_that_is_a_container(tk::Interp& interp)
{
    if (interp.to_int(interp.eval({ ".", "cget", "-container" })))
        throw tk::Error("the X resources make the main window a container (-container 1), "
                        "which can hold none of the clock's widgets");
}

// The option that Tk's last error says the database gave a value Tk refuses: Tk names it in
// the error's trace only, as "-foreground" or "foreground" (database entry for "-foreground" in
// widget ...; its error code names the value, TK LOOKUP COLOR bogus, not the option). Empty when
// the trace names none.
static std::string option_refused(tk::Interp& interp)
{
    std::string trace(interp.eval({ "set", "::errorInfo" }).text());
    std::string const lead = "(database entry for \"";
    auto start = trace.find(lead);
    if (start == std::string::npos)
        return {};
    start += lead.size();
    return trace.substr(start, trace.find('"', start) - start);
}

// Reads the defaults of widget classes off a widget made only for that, one class after the
// other. Where a resource holds a value Tk refuses for one of a class's options, the option takes
// the default that the main window or a class read before gives an option of that name, and the
// widget is made again.
class DefaultsReader {
public:
    explicit DefaultsReader(tk::Interp& interp)
        : m_interp(interp)
        , m_known_options { interp.eval({ ".", "configure" }) }
    { }

    // Whether the widget of `command` ("button") was made and its defaults entered; when it was
    // not and `last_try`, throws Tk's error, or one that names the option no class has.
    bool read(char const* command, bool last_try)
    {
        // The class is not known without the widget: Tk's own are named so.
        std::string widget_class = command;
        widget_class[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(command[0])));
        for (;;) {
            try {
                m_interp.eval({ command, probe });
                break;
            } catch (tk::Error const& error) {
                std::string option = option_refused(m_interp);
                if (!option.empty()
                    && add_default_of(m_interp, m_known_options, option, widget_class, m_added))
                    continue;
                if (last_try && !option.empty())
                    throw tk::Error("the X resources give " + option + " of every " + command
                        + " a value Tk refuses, and nothing of the clock's has a default for it: "
                        + error.what());
                if (last_try)
                    throw;
                return false;
            }
        }
        tk::Obj options = m_interp.eval({ probe, "configure" });
        add_defaults(
            m_interp, options, std::string(m_interp.eval({ "winfo", "class", probe }).text()));
        m_known_options.push_back(options);
        m_interp.eval({ "destroy", probe });
        return true;
    }

private:
    static constexpr char const* probe = ".tk_built_in_options_probe";

    tk::Interp& m_interp;
    std::vector<tk::Obj> m_known_options;
    std::set<std::string> m_added;
};

// The main window took the resources when Tk made it, before any of this: it goes back to Tk's
// defaults, but for the options that only its making decides.
static void give_the_main_window_its_defaults(tk::Interp& interp)
{
    static std::set<std::string_view> const fixed_at_making
        = { "-class", "-colormap", "-container", "-screen", "-use", "-visual" };
    for (tk::Obj const& entry : interp.to_list(interp.eval({ ".", "configure" }))) {
        auto words = interp.to_list(entry);
        if (words.size() == 5 && !fixed_at_making.contains(words[0].text())
            && words[3].text() != words[4].text())
            interp.eval({ ".", "configure", words[0], words[3] });
    }
}

void use_built_in_widget_options(
    tk::Interp& interp, std::initializer_list<char const*> widget_commands)
{
    leave_out_options_looked_up_anyway(interp);
    refuse_a_main_window_that_is_a_container(interp);
    // A class whose widget cannot be made yet may take its refused options' defaults from a
    // class read after it: it is tried again once the others are read.
    DefaultsReader defaults(interp);
    std::vector<char const*> refused;
    for (char const* command : widget_commands) {
        if (!defaults.read(command, false))
            refused.push_back(command);
    }
    for (char const* command : refused)
        defaults.read(command, true);
    give_the_main_window_its_defaults(interp);
}

}
