#include "toolkit/interp.h"

#include "toolkit/entry_from_c.h"
#include "toolkit/event_notifier.h"
#include "toolkit/lost_connection.h"
#include "toolkit/process_signals.h"

#include <cstdlib>
#include <exception>
#include <optional>
#include <tk.h>
#include <vector>

namespace tk {

Interp::Interp(char const* program_name, char const* class_name, DisplayOpened display_opened,
    std::optional<std::vector<char const*>> widget_bindings)
    : m_report(program_name)
{
    static bool const library_initialised = [program_name] {
        // Tcl and Tk run the scripts of the libraries they were installed with, not those of a
        // folder that the environment names, and look for packages only where they were
        // installed.
        for (char const* variable : { "TCL_LIBRARY", "TK_LIBRARY", "TCLLIBPATH" })
            unsetenv(variable);
        use_one_thread_notifier();
        Tcl_FindExecutable(nullptr);
        // Where Tcl has just ignored SIGPIPE.
        handle_process_signals(program_name);
        return true;
    }();
    (void)library_initialised;

    m_interp = Tcl_CreateInterp();
    Tcl_SetVar2(m_interp, "argv0", nullptr, program_name, TCL_GLOBAL_ONLY);
    try {
        start_tk(class_name, display_opened, widget_bindings);
    } catch (...) {
        Tcl_DeleteInterp(m_interp);
        throw;
    }
}

// What start_tk's trace on Tk's version variable holds.
struct DisplayOpening {
    Interp& interp;
    Interp::DisplayOpened const& display_opened;
    std::optional<ConnectionDeadline>& deadline;
    bool called = false;
};

// Tk sets tk_version as the last step of making the main window, once it has opened the
// display and before it reads any option for the window (8.6 and 9.0: TkCreateMainWindow,
// called by TkCreateFrame ahead of the window's options).
static char* on_display_opened(ClientData data, Tcl_Interp*, char const*, char const*, int)
{
    auto& opening = *static_cast<DisplayOpening*>(data);
    if (opening.called)
        return nullptr;
    opening.called = true;
    // The server has answered.
    opening.deadline.reset();
    if (!opening.display_opened)
        return nullptr;
    guard_entry_from_c([&] { opening.display_opened(opening.interp); },
        [&](char const* message) {
            opening.interp.report()(message);
            std::_Exit(1);
        });
    return nullptr;
}

// Tcl_Init gives the interpreter folders to load procedures (tclIndex) and packages from: Tcl's
// library folder and the one that holds it, and besides folders for other packages, and one
// named relative to the program's file, which without a name for the file is "lib" in the
// working folder, whose tclIndex would be run as the first procedure loads. Only Tcl's own two
// are kept. The message catalogue package msgcat, which Tk's library script asks for, is taken
// from the folder where Tcl keeps its own modules (Debian: "tcl8" in the library folder;
// Tcl's own layout: "tcl8/8.5" beside it), so that no module folder is searched for it; where
// there is none, Tcl searches as it would.
void Interp::keep_to_tcl_installation()
{
    Obj const library = eval({ "info", "library" });
    Obj const installation = eval({ "file", "dirname", library });
    eval({ "set", "::auto_path", Obj::list({ library, installation }) });
    std::string const version(eval({ "info", "tclversion" }).text());
    std::string const major = version.substr(0, version.find('.'));
    int const minor = std::stoi(version.substr(version.find('.') + 1));
    std::vector<Obj> module_folders { eval({ "file", "join", library, "tcl" + major }) };
    for (int n = minor; n >= 0; --n)
        module_folders.push_back(
            eval({ "file", "join", installation, "tcl" + major, major + "." + std::to_string(n) }));
    for (Obj const& folder : module_folders) {
        std::vector<Obj> const modules = to_list(
            eval({ "glob", "-nocomplain", "-types", "f", "-directory", folder, "msgcat-*.tm" }));
        for (Obj const& module : modules) {
            std::string name(eval({ "file", "tail", module }).text());
            std::string const module_version
                = name.substr(sizeof "msgcat-" - 1, name.size() - sizeof "msgcat-.tm" + 1);
            eval({ "package", "ifneeded", "msgcat", module_version,
                Obj::list({ "source", "-encoding", "utf-8", module }) });
        }
        if (!modules.empty())
            return;
    }
}

// Tk's library folder: the one Tk named itself where it did (tk_library, from a framework on
// macOS), or else the folder "tk" and Tk's version beside Tcl's library, where Tcl and Tk are
// installed together (Debian, and Tcl's and Tk's own layout), when it holds tk.tcl. Only where
// neither holds is Tcl's search made (tcl_findLibrary, whose procedures are loaded for it),
// which would look in folders named relative to the program's file besides.
std::string Interp::tk_library_folder()
{
    if (Tcl_Obj* named = Tcl_GetVar2Ex(m_interp, "tk_library", nullptr, TCL_GLOBAL_ONLY);
        named && Tcl_GetCharLength(named) > 0)
        return Tcl_GetString(named);
    Obj const version = Obj::share(Tcl_GetVar2Ex(m_interp, "tk_version", nullptr, TCL_GLOBAL_ONLY));
    Obj const beside_tcl
        = eval({ "file", "join", eval({ "file", "dirname", eval({ "info", "library" }) }),
            "tk" + std::string(version.text()) });
    if (to_int(eval({ "file", "exists", eval({ "file", "join", beside_tcl, "tk.tcl" }) })))
        return std::string(beside_tcl.text());
    Obj const patch_level
        = Obj::share(Tcl_GetVar2Ex(m_interp, "tk_patchLevel", nullptr, TCL_GLOBAL_ONLY));
    // Sets tk_library, sourcing there a file that depends on no other and only names things
    // (the themed widgets' cursors, on 8.6 and 9.0).
    eval({ "tcl_findLibrary", "tk", version, patch_level, "ttk/cursors.tcl", "TK_LIBRARY",
        "tk_library" });
    return std::string(eval({ "set", "::tk_library" }).text());
}

// Tk_Init runs the command tkInit where there is one, and else sources tk.tcl from the library
// folder that tcl_findLibrary finds.
void Interp::start_tk_library(std::vector<char const*> const& widget_bindings)
{
    std::string const library = tk_library_folder();
    eval({ "set", "::tk_library", library });
    std::optional<Obj> working_folder;
    try {
        working_folder = eval({ "pwd" });
    } catch (Error const&) {
        // A folder gone or not to be read: Tk's whole library, which needs none.
        eval({ "source", "-encoding", "utf-8", library + "/tk.tcl" });
        return;
    }
    // tk.tcl reads every widget's bindings and the themed widgets only with a library folder
    // to read them from. Its message catalogues it reads from the folder "msgs" inside that,
    // and without one, from "msgs" in the working folder: there, the library's.
    eval({ "set", "::tk_library", "" });
    eval({ "namespace", "eval", "::ttk", Obj::list({ "variable", "library", "" }) });
    eval({ "cd", library });
    // Nor has it folders to load procedures from: what it imports, msgcat's commands, is there
    // already, and each import would have Tcl read the index of its procedures (tclIndex) for
    // the folders of that moment, which it reads again for Tk's below when the first procedure
    // is loaded.
    Obj const procedure_folders = eval({ "set", "::auto_path" });
    eval({ "set", "::auto_path", "" });
    try {
        eval({ "source", "-encoding", "utf-8", library + "/tk.tcl" });
    } catch (Error const&) {
        eval({ "cd", *working_folder });
        throw;
    }
    eval({ "cd", *working_folder });
    eval({ "set", "::tk_library", library });
    eval({ "set", "::ttk::library", library + "/ttk" });
    // Where the procedures of Tk's library are found on first use (tclIndex).
    eval({ "set", "::auto_path", procedure_folders });
    eval({ "lappend", "::auto_path", library, library + "/ttk" });
    // The named fonts (TkDefaultFont, ...) that Tk's widgets take by default, which the themed
    // widgets' library makes (on 9.0 with Tk's scaling, found through tclIndex).
    eval({ "source", "-encoding", "utf-8", library + "/ttk/fonts.tcl" });
    for (char const* widget : widget_bindings)
        eval({ "source", "-encoding", "utf-8", library + "/" + widget + ".tcl" });
}

void Interp::start_tk(char const* class_name, DisplayOpened const& display_opened,
    std::optional<std::vector<char const*>> const& widget_bindings)
{
    // Tk makes the main window with the window to embed it in, the visual and the colormap
    // given here, and looks up in the user's X resources only those not given: a window id
    // there ("*use") would embed the main window in any window of the display.
    Obj const main_window_options
        = Obj::list({ "-use", "", "-visual", "default", "-colormap", "" });
    Tcl_SetVar2Ex(m_interp, "argv", nullptr, main_window_options.get(), TCL_GLOBAL_ONLY);
    // Tk 9.0 on X11 guesses the desktop's scaling as it starts, from programs it runs (ps,
    // xrdb, gsettings, xrandr) and files it reads, and takes Xft.dpi as it finds it, unbounded:
    // "nan" or 100000 there end the start. The program sets the scaling itself, once Tk is up.
    // (Tk 8.6 has no such step and ignores the variable.)
    if (!Tcl_CreateNamespace(m_interp, "::tk", nullptr, nullptr)
        || !Tcl_SetVar2(m_interp, "::tk::doneScalingInitX11", nullptr, "1", TCL_LEAVE_ERR_MSG)
        || Tcl_Init(m_interp) != TCL_OK)
        throw Error(Tcl_GetStringResult(m_interp));
    keep_to_tcl_installation();
    std::optional<ConnectionDeadline> deadline;
    DisplayOpening opening { *this, display_opened, deadline };
    int const traced = TCL_GLOBAL_ONLY | TCL_TRACE_WRITES;
    if (Tcl_TraceVar2(m_interp, "tk_version", nullptr, traced, on_display_opened, &opening)
        != TCL_OK)
        throw Error(Tcl_GetStringResult(m_interp));
    std::optional<Command> library_start;
    if (widget_bindings)
        library_start.emplace(*this, "tkInit",
            [&](std::span<Tcl_Obj* const>) { start_tk_library(*widget_bindings); });
    deadline.emplace(m_report);
    int const started = Tk_Init(m_interp);
    library_start.reset();
    deadline.reset();
    Tcl_UntraceVar2(m_interp, "tk_version", nullptr, traced, on_display_opened, &opening);
    if (started != TCL_OK)
        throw Error(Tcl_GetStringResult(m_interp));
    if (!opening.called)
        throw Error("Tk made its main window without setting tk_version");
    // Before the window first shows, when Tk hands the class to the window manager.
    if (class_name)
        Tk_SetClass(Tk_MainWindow(m_interp), class_name);
}

Interp::~Interp()
{
    Tcl_DeleteInterp(m_interp);
}

void Interp::throw_result()
{
    std::vector<std::string> code;
    Obj const options = Obj::share(Tcl_GetReturnOptions(m_interp, TCL_ERROR));
    Tcl_Obj* words = nullptr;
    Tcl_Size count = 0;
    Tcl_Obj** word = nullptr;
    if (Tcl_DictObjGet(nullptr, options.get(), Obj("-errorcode").get(), &words) == TCL_OK && words
        && Tcl_ListObjGetElements(nullptr, words, &count, &word) == TCL_OK) {
        for (Tcl_Size i = 0; i < count; ++i)
            code.emplace_back(Tcl_GetString(word[i]));
    }
    throw Error(Tcl_GetStringResult(m_interp), std::move(code));
}

Obj Interp::eval(std::initializer_list<Obj> words)
{
    return eval(std::span<Obj const>(words.begin(), words.size()));
}

Obj Interp::eval(std::span<Obj const> words)
{
    std::vector<Tcl_Obj*> objv;
    objv.reserve(words.size());
    for (Obj const& word : words)
        objv.push_back(word.get());
    if (Tcl_EvalObjv(m_interp, static_cast<Tcl_Size>(objv.size()), objv.data(), TCL_EVAL_GLOBAL)
        != TCL_OK)
        throw_result();
    return Obj::share(Tcl_GetObjResult(m_interp));
}

int Interp::eval_int(std::initializer_list<Obj> words)
{
    return to_int(eval(words));
}

int Interp::to_int(Obj const& value)
{
    int number = 0;
    if (Tcl_GetIntFromObj(m_interp, value.get(), &number) != TCL_OK)
        throw_result();
    return number;
}

double Interp::to_double(Obj const& value)
{
    double number = 0;
    if (Tcl_GetDoubleFromObj(m_interp, value.get(), &number) != TCL_OK)
        throw_result();
    return number;
}

std::vector<Obj> Interp::to_list(Obj const& value)
{
    Tcl_Size count = 0;
    Tcl_Obj** elements = nullptr;
    if (Tcl_ListObjGetElements(m_interp, value.get(), &count, &elements) != TCL_OK)
        throw_result();
    std::vector<Obj> list;
    for (Tcl_Size i = 0; i < count; ++i)
        list.push_back(Obj::share(elements[i]));
    return list;
}

Command::Command(Interp& interp, std::string name, Handler handler)
    : m_interp(interp)
    , m_name(std::move(name))
    , m_handler(std::move(handler))
{
    auto invoke = [](ClientData data, Tcl_Interp* tcl, int objc, Tcl_Obj* const objv[]) {
        auto& command = *static_cast<Command*>(data);
        auto const count = static_cast<std::size_t>(objc - 1);
        if (command.m_arguments && count != command.m_arguments->count) {
            Tcl_WrongNumArgs(tcl, 1, objv, command.m_arguments->names);
            return TCL_ERROR;
        }
        bool const finished = guard_entry_from_c(
            [&] { command.m_handler(std::span<Tcl_Obj* const>(objv + 1, count)); },
            [&](char const* message) { Tcl_SetObjResult(tcl, Tcl_NewStringObj(message, -1)); });
        return finished ? TCL_OK : TCL_ERROR;
    };
    // Deleted from outside (a rename, the interpreter going): nothing left to delete here.
    auto deleted = [](ClientData data) { static_cast<Command*>(data)->m_token = nullptr; };
    m_token = Tcl_CreateObjCommand(m_interp.raw(), m_name.c_str(), invoke, this, deleted);
}

Command::Command(Interp& interp, std::string name, Arguments arguments, Handler handler)
    : Command(interp, std::move(name), std::move(handler))
{
    m_arguments = arguments;
}

Command::~Command()
{
    if (m_token)
        Tcl_DeleteCommandFromToken(m_interp.raw(), m_token);
}

void Interp::run_callback(std::function<void()> const& callback) noexcept
{
    guard_entry_from_c(callback, [&](char const* message) {
        Tcl_SetObjResult(m_interp, Tcl_NewStringObj(message, -1));
        Tcl_BackgroundException(m_interp, TCL_ERROR);
    });
}

void Interp::process_pending_events()
{
    while (Tcl_DoOneEvent(TCL_ALL_EVENTS | TCL_DONT_WAIT)) { }
}

void Interp::run_event_loop()
{
    run_main_loop(m_interp);
}

bool Interp::has_main_window() const
{
    return Tk_MainWindow(m_interp) != nullptr;
}

Tk_Window Interp::window_at(std::string const& path) const
{
    Tk_Window window = Tk_NameToWindow(m_interp, path.c_str(), Tk_MainWindow(m_interp));
    if (!window)
        throw Error(Tcl_GetStringResult(m_interp));
    return window;
}

}
