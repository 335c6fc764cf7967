#include "store/MemoryPages.h"

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace trenvik::MemoryPages {

#ifdef __linux__

// Linux before 5.14 refuses the advice, which is harmless.
void Prepare(void* start, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    // The start rounds up and the end down, so only pages wholly inside the buffer count: address
    // 5000, size 10000 and 4096-byte pages give 8192 to 12288.
    const auto begin = (address + page - 1) / page * page;
    const auto end = (address + size) / page * page;
    if (begin < end) {
        ::madvise(static_cast<char*>(start) + (begin - address), end - begin, MADV_POPULATE_WRITE);
    }
}

#else

void Prepare(void*, std::size_t) {}

#endif

} // namespace trenvik::MemoryPages
