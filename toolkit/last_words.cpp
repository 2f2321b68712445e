/*
 * Formats the line into a fixed buffer ahead of time, so that ending the process needs only write
 * and _exit.
 */
#include "toolkit/last_words.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace tk {

void LastWords::prepare(char const* program_name, char const* cause) noexcept
{
    int length = std::snprintf(m_line, sizeof m_line, "%s: %s\n", program_name, cause);
    // snprintf returns the uncut length: 600 becomes 511, and the last byte kept becomes the line
    // feed.
    m_length = length < 0 ? 0 : std::min(static_cast<std::size_t>(length), sizeof m_line - 1);
    // Cut short, it still ends its line.
    if (m_length == sizeof m_line - 1)
        m_line[m_length - 1] = '\n';
}

void LastWords::say_and_end() const noexcept
{
    ssize_t written = write(STDERR_FILENO, m_line, m_length);
    (void)written;
    _exit(1);
}

}
