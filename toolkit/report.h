#pragma once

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

}
