#pragma once

// A check of a rule that a caller of the toolkit must keep ("must come before any font is
// made", a pointer that may not be null), in the manner of Lua's api_check: on in a build
// without NDEBUG and in the sanitizer build, where a broken rule ends the process with the
// rule and the place it was broken at; in a release build it costs nothing and checks nothing.

#if !defined(NDEBUG) || defined(TAKTISCHE_ZEIT_API_CHECKS)
#include <cstdio>
#include <cstdlib>

namespace tk {
inline constexpr bool api_checks_active = true;
}

#define TK_API_CHECK(condition, rule)                                                              \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s: the toolkit's rule is broken: %s\n", __FILE__,        \
                __LINE__, __func__, rule);                                                         \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
#else
namespace tk {
inline constexpr bool api_checks_active = false;
}

#define TK_API_CHECK(condition, rule) static_cast<void>(sizeof(!(condition)))
#endif
