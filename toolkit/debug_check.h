#pragma once

// Rules that a caller of an interface must keep and that the interface takes on trust: a call
// made on the wrong thread or out of order, a pointer that must not be null, an argument that must
// be what the interface ignores. In the builds made to find faults (without NDEBUG, or with the
// sanitizers) each is checked where it is stated and a broken one ends the process at once with
// the rule and where it was broken; elsewhere the check costs nothing. `rule` says in words what
// the caller must do.

#if !defined(NDEBUG) || defined(TAKTISCHE_ZEIT_SANITIZED)
#    define TK_DEBUG_CHECKS 1
#    define TK_DEBUG_CHECK(condition, rule)                                                       \
        ((condition) ? void(0) : ::tk::debug_check_failed(rule, #condition, __FILE__, __LINE__))
#else
#    define TK_DEBUG_CHECKS 0
#    define TK_DEBUG_CHECK(condition, rule) void(0)
#endif

namespace tk {

// Says on standard error which rule a caller broke and ends the process (abort).
[[noreturn]] void debug_check_failed(
    char const* rule, char const* condition, char const* file, int line) noexcept;

}
