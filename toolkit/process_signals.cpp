#include "toolkit/process_signals.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tk {

namespace {

    // The line, made before any signal can come: the handler may only write it.
    char bus_error_line[256];
    std::size_t bus_error_line_length = 0;

    // Async-signal-safe only: one write(2) and _exit(2). What the faulting library was doing
    // cannot be finished, so nothing of the program runs on.
    void end_at_bus_error(int)
    {
        ssize_t written = write(STDERR_FILENO, bus_error_line, bus_error_line_length);
        (void)written;
        _exit(1);
    }

}

void handle_process_signals(char const* program_name)
{
    static bool const handled = [program_name] {
        std::signal(SIGXFSZ, SIG_IGN);
        char const* const cause = ": a file it read through memory (a font, or the font "
                                  "library's cache) became shorter while it ran (SIGBUS)\n";
        std::size_t name
            = std::min(std::strlen(program_name), sizeof bus_error_line - std::strlen(cause) - 1);
        std::memcpy(bus_error_line, program_name, name);
        std::strcpy(bus_error_line + name, cause);
        bus_error_line_length = std::strlen(bus_error_line);
        struct sigaction action { };
        action.sa_handler = end_at_bus_error;
        sigemptyset(&action.sa_mask);
        // Once in the handler, a second fault is the system's.
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGBUS, &action, nullptr);
        return true;
    }();
    (void)handled;
}

}
