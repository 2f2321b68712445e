#pragma once

#include "toolkit/obj.h"
#include "toolkit/report.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <tcl.h>
#include <vector>

struct Tk_Window_;

namespace tk {

// A Tcl or Tk call that failed, carrying the interpreter's message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    Error(std::string const& message, std::vector<std::string> code)
        : std::runtime_error(message)
        , m_code(std::move(code))
    { }

    // Whether Tcl's error code (-errorcode: TK IMAGE PHOTO UNRECOGNIZED_DATA) begins with
    // `words`: what a caller tells failures apart by, where Tk's messages are English texts.
    bool has_code(std::initializer_list<char const*> words) const
    {
        return words.size() <= m_code.size()
            && std::equal(words.begin(), words.end(), m_code.begin());
    }

private:
    std::vector<std::string> m_code;
};

// A Tcl interpreter with Tk loaded and its main window ".". Every call into the toolkit goes
// through here as a vector of words; none is pasted together as a script.
class Interp {
public:
    // What is called once, inside Tk_Init, as soon as Tk has opened the display and made the
    // main window (Tk_MainWindow answers, with the display Tk talks to), and before Tk reads
    // the user's X resources for it. Tk cannot be stopped there: what it throws ends the
    // process with the report's line and status 1.
    using DisplayOpened = std::function<void(Interp&)>;

    // Throws Error with Tk's reason when there is no display to open; a display that does not
    // answer within connection_bound_seconds (lost_connection.h) ends the process with a line.
    // The program's name names the main window to the window system and heads the lines of
    // report(); the window's class is `class_name`, or without one the name with a capital
    // initial ("Name").
    //
    // Tk's library script (tk.tcl) reads the bindings of every kind of widget Tk has, its themed
    // widgets and its message catalogues. With `widget_bindings` given ("button" for
    // button.tcl), it reads only those, with the named fonts and its own bindings of every
    // window; the commands of the others are still loaded on their first use, but their
    // widgets do not take events as Tk's own do.
    explicit Interp(char const* program_name, char const* class_name = nullptr,
        DisplayOpened display_opened = {},
        std::optional<std::vector<char const*>> widget_bindings = std::nullopt);
    ~Interp();
    Interp(Interp const&) = delete;
    Interp& operator=(Interp const&) = delete;

    Obj eval(std::initializer_list<Obj> words);
    Obj eval(std::span<Obj const> words);
    int eval_int(std::initializer_list<Obj> words);

    int to_int(Obj const& value);
    double to_double(Obj const& value);
    std::vector<Obj> to_list(Obj const& value);

    // Runs `callback` from the event loop; an exception from it, of any kind, goes to the
    // background error handler, as any failed event script does.
    void run_callback(std::function<void()> const& callback) noexcept;

    // Processes every pending event once, as the "update" command does.
    void process_pending_events();
    // Runs the event loop until the main window is gone.
    void run_event_loop();
    // Whether the main window is still there: once it is gone, no command of Tk's answers.
    bool has_main_window() const;
    // The window at `path` inside the main window (Tk_NameToWindow). Throws Error with Tk's
    // message where no window has that path.
    Tk_Window_* window_at(std::string const& path) const;

    // Where what goes wrong outside any caller is said.
    Report const& report() const { return m_report; }

    Tcl_Interp* raw() const { return m_interp; }

private:
    void start_tk(char const* class_name, DisplayOpened const& display_opened,
        std::optional<std::vector<char const*>> const& widget_bindings);
    void keep_to_tcl_installation();
    std::string tk_library_folder();
    void start_tk_library(std::vector<char const*> const& widget_bindings);
    [[noreturn]] void throw_result();

    Report m_report;
    Tcl_Interp* m_interp;
};

// A Tcl command `name` that calls `handler` with the words after the name, for as long as this
// object lives. An exception from the handler, of any kind, becomes the command's error.
class Command {
public:
    using Handler = std::function<void(std::span<Tcl_Obj* const> arguments)>;
    // How many words a command takes after its name, and their names for Tcl's usage error.
    struct Arguments {
        std::size_t count;
        char const* names;
    };

    Command(Interp& interp, std::string name, Handler handler);
    // Called with any other number of words, the command fails with Tcl's usage error
    // (wrong # args: should be "name zone") and `handler` is not called.
    Command(Interp& interp, std::string name, Arguments arguments, Handler handler);
    ~Command();
    Command(Command const&) = delete;
    Command& operator=(Command const&) = delete;

    std::string const& name() const { return m_name; }

private:
    Interp& m_interp;
    std::string m_name;
    std::optional<Arguments> m_arguments;
    Handler m_handler;
    Tcl_Command m_token;
};

}
