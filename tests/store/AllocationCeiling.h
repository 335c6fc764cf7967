#pragma once

#include <cstddef>

// A test program that links AllocationCeiling.cpp replaces the global operator new, so that
// memory can be made to run out at a chosen size, as a hostile store or a huge table would.
namespace trenvik::test {

// From now on every allocation larger than ceiling throws std::bad_alloc; with once, only the
// first such allocation does, and the ceiling is lifted again.
void RefuseAllocationsOver(std::size_t ceiling, bool once = false);
void AllowEveryAllocation();
// The size of the last allocation refused, or 0 when none was.
std::size_t LastRefusedAllocation();

} // namespace trenvik::test
