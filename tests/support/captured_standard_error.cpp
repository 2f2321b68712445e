/*
 * Points descriptor 2 at a temporary file for the object's lifetime and keeps a duplicate of the
 * old descriptor to put back.
 */
#include "support/captured_standard_error.h"

#include <iostream>
#include <stdexcept>
#include <unistd.h>

CapturedStandardError::CapturedStandardError()
    : m_file(std::tmpfile())
    , m_standard_error(dup(STDERR_FILENO))
{
    // Text buffered earlier must leave before the switch, or it would land in the capture.
    std::cerr.flush();
    std::fflush(stderr);
    if (!m_file || m_standard_error < 0 || dup2(fileno(m_file), STDERR_FILENO) < 0)
        throw std::runtime_error("standard error could not be captured");
}

CapturedStandardError::~CapturedStandardError()
{
    std::cerr.flush();
    std::fflush(stderr);
    dup2(m_standard_error, STDERR_FILENO);
    close(m_standard_error);
    std::fclose(m_file);
}

std::string CapturedStandardError::text() const
{
    std::cerr.flush();
    std::fflush(stderr);
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
        // The duplicated descriptor shares its offset with m_file; pread leaves that offset alone,
        // so later writes still append.
        ssize_t got = pread(fileno(m_file), buffer, sizeof buffer, at);
        if (got <= 0)
            return text;
        text.append(buffer, std::size_t(got));
        at += got;
    }
}
