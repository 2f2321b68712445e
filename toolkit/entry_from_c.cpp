/*
 * Rethrows the exception being handled to sort it by type, so that one catch (...) serves every
 * kind.
 */
#include "toolkit/entry_from_c.h"

#include <new>

namespace tk {

char const* message_of_current_exception() noexcept
{
    // With no exception being handled, the rethrow calls std::terminate.
    try {
        throw;
    } catch (std::bad_alloc const&) {
        return "not enough free memory";
    } catch (std::exception const& error) {
        return *error.what() ? error.what() : "an error without a message";
    } catch (...) {
        return "an exception of no known kind";
    }
}

}
