#include "support/failing_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> failing_after { -1 };

}

void fail_allocation(long count)
{
    failing_after = count;
}

bool allocation_failure_pending()
{
    return failing_after.load() >= 0;
}

void* operator new(std::size_t size)
{
    if (failing_after.load() >= 0 && failing_after.fetch_sub(1) == 0) {
        failing_after = -1;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

// GCC takes the memory a replaced operator new gives for its own, and warns of free() on it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
