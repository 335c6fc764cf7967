#pragma once

#include <cstddef>

namespace trenvik::MemoryPages {

// Asks the system to give the pages of a large buffer that is about to be filled all at once,
// instead of one at a time as they are first written: on some virtual machines each of those
// faults costs more than the work done on the page. Advice only: nothing changes when it fails.
void Prepare(void* start, std::size_t size);

} // namespace trenvik::MemoryPages
