#pragma once

#include <cstddef>

namespace tk {

// The one line a signal's handler says before it ends the process, where nothing of the
// program can run on (a library interrupted in the middle of its work): made beforehand, since
// a handler may only write it, then written to standard error with one write(2), and the
// process ends with _exit(1). Async-signal-safe from say_and_end() on.
class LastWords {
public:
    // Makes the line "`program_name`: `cause`" and a line feed, cut to what fits. Not in a
    // handler.
    void prepare(char const* program_name, char const* cause) noexcept;
    // Writes the line prepared (none if none was) and ends the process with status 1.
    [[noreturn]] void say_and_end() const noexcept;

private:
    char m_line[512] {};
    std::size_t m_length { 0 };
};

}
