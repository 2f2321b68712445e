#pragma once

// What the test's process writes to standard error while one of these lives: the descriptor
// itself goes to a file of its own, so that what the C library writes there is caught as well
// as what C++'s streams write. Standard error is given back when it ends. One at a time.

#include <cstdio>
#include <string>

class CapturedStandardError {
public:
    CapturedStandardError();
    ~CapturedStandardError();
    CapturedStandardError(CapturedStandardError const&) = delete;
    CapturedStandardError& operator=(CapturedStandardError const&) = delete;

    // All that was written since the capture began.
    std::string text() const;

private:
    std::FILE* m_file;
    int m_standard_error;
};
