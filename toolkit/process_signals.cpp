#include "toolkit/process_signals.h"

#include "toolkit/last_words.h"

#include <csignal>

namespace tk {

// Made before any signal can come.
static LastWords bus_error_words;

void handle_process_signals(char const* program_name)
{
    static bool const handled = [program_name] {
        std::signal(SIGXFSZ, SIG_IGN);
        bus_error_words.prepare(program_name,
            "a file it read through memory (a font, or the font library's cache) became "
            "shorter while it ran (SIGBUS)");
        struct sigaction action { };
        // What the faulting library was doing cannot be finished: nothing of the program runs
        // on.
        action.sa_handler = [](int) { bus_error_words.say_and_end(); };
        sigemptyset(&action.sa_mask);
        // Once in the handler, a second fault is the system's.
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGBUS, &action, nullptr);
        return true;
    }();
    (void)handled;
}

}
