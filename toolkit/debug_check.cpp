/*
 * Formats a failed TK_DEBUG_CHECK as place, rule and condition text, then aborts without
 * unwinding.
 */
#include "toolkit/debug_check.h"

#include <cstdio>
#include <cstdlib>

namespace tk {

void debug_check_failed(char const* rule, char const* condition, char const* file, int line) noexcept
{
    std::fprintf(stderr, "%s:%d: %s (%s does not hold)\n", file, line, rule, condition);
    std::abort();
}

}
