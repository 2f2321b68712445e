#pragma once

// An environment variable set for as long as the object lives, and given back its value before
// (or unset, where it had none) when it goes.

#include <cstdlib>
#include <optional>
#include <string>

class EnvironmentVariable {
public:
    EnvironmentVariable(char const* name, std::string const& value)
        : m_name(name)
    {
        if (char const* before = std::getenv(name))
            m_before = before;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentVariable()
    {
        if (m_before)
            setenv(m_name, m_before->c_str(), 1);
        else
            unsetenv(m_name);
    }
    EnvironmentVariable(EnvironmentVariable const&) = delete;
    EnvironmentVariable& operator=(EnvironmentVariable const&) = delete;

private:
    char const* m_name;
    std::optional<std::string> m_before;
};
