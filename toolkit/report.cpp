#include "toolkit/report.h"

#include "toolkit/entry_from_c.h"
#include "toolkit/system_reason.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <poll.h>
#include <tcl.h>
#include <unistd.h>

namespace tk {

void Report::operator()(std::string_view message) const noexcept
{
    // Through C's standard error, not std::cerr: a program that uses no C++ stream never sets
    // up the C++ library's locales, whose pages would stay resident for the whole run. One line,
    // written at once: standard error is unbuffered, and printf formats the whole line before
    // it writes it.
    int const length = int(std::min<std::size_t>(message.size(), INT_MAX));
    std::fprintf(stderr, "%s: %.*s\n", m_program_name, length, message.data());
}

namespace {

    // What is still to be written to standard output, and whether the event loop watches for
    // room in it. One for the process, as standard output is.
    class StandardOutput {
    public:
        void add(std::string line, Report report)
        {
            m_left += line;
            m_report = report;
            write_what_fits();
        }

    private:
        // Writes what standard output takes now, a piece at a time, and has the event loop
        // watch for room for the rest: a write of up to PIPE_BUF bytes to a pipe with room,
        // which poll() reports, completes without waiting; a file and a terminal with room take
        // it too.
        void write_what_fits()
        {
            while (!m_left.empty()) {
                pollfd output { STDOUT_FILENO, POLLOUT, 0 };
                int ready = poll(&output, 1, 0);
                if (ready < 0 && errno == EINTR)
                    continue;
                if (ready == 0) {
                    watch(true);
                    return;
                }
                ssize_t written = ready < 0 ? -1
                                            : write(STDOUT_FILENO, m_left.data(),
                                                std::min<std::size_t>(m_left.size(), PIPE_BUF));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    watch(true);
                    return;
                }
                if (written < 0) {
                    int error = errno;
                    m_left.clear();
                    watch(false);
                    m_report("the warning on standard output could not be written: "
                        + system_reason(error));
                    return;
                }
                m_left.erase(0, std::size_t(written));
            }
            watch(false);
        }

        void watch(bool on)
        {
            if (on == m_watched)
                return;
            if (on)
                Tcl_CreateFileHandler(STDOUT_FILENO, TCL_WRITABLE, on_room, this);
            else
                Tcl_DeleteFileHandler(STDOUT_FILENO);
            m_watched = on;
        }

        static void on_room(ClientData data, int)
        {
            auto& self = *static_cast<StandardOutput*>(data);
            guard_entry_from_c([&] { self.write_what_fits(); },
                [&](char const* message) { self.m_report(message); });
        }

        std::string m_left;
        Report m_report { "" };
        bool m_watched { false };
    };

    StandardOutput standard_output;

}

void write_to_standard_output(std::string line, Report report)
{
    standard_output.add(std::move(line), report);
}

}
