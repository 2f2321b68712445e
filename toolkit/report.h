#pragma once

#include <string>
#include <string_view>

namespace tk {

// The one way the program says what went wrong: a line on standard error headed by the
// program's name, "taktische-zeit: not enough free memory". Throws nothing, and can be used
// where an allocation has just failed.
class Report {
public:
    explicit constexpr Report(char const* program_name)
        : m_program_name(program_name)
    { }

    void operator()(std::string_view message) const noexcept;

    char const* program_name() const { return m_program_name; }

private:
    char const* m_program_name;
};

// Writes `line` to standard output without ever waiting for it: at once where standard output
// takes it now, or else from the event loop, a piece at a time, as the reader takes it (a
// logger that stalls keeps the line, not the clock). Lines keep their order. Where a write
// fails (no reader, no room, a limit of the file's size), the line goes, and `report` says why.
// Nothing of standard output's file description is changed: it may be shared with a shell.
void write_to_standard_output(std::string line, Report report);

}
