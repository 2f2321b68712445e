#pragma once

// In an executable that links failing_allocation.cpp, the allocations through operator new
// fail on demand: the `count`th from now (0 for the next) throws std::bad_alloc, and those after
// it succeed. A count below 0 takes back a failure still to come.
void fail_allocation(long count);
// Whether the failure asked for is still to come.
bool allocation_failure_pending();
