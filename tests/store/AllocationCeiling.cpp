#include "tests/store/AllocationCeiling.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

constexpr std::size_t NoCeiling = std::numeric_limits<std::size_t>::max();
std::atomic<std::size_t> Ceiling{NoCeiling};
std::atomic<bool> RefuseOnce{false};
std::atomic<std::size_t> Refused{0};

} // namespace

void* operator new(std::size_t size) {
    if (size > Ceiling.load(std::memory_order_relaxed)) {
        if (RefuseOnce.load(std::memory_order_relaxed)) {
            Ceiling = NoCeiling;
        }
        Refused = size;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

// Only the allocations that throw are refused: those that ask not to, such as a stable sort's
// scratch space, manage without. Replaced all the same, so that every block comes from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace trenvik::test {

void RefuseAllocationsOver(std::size_t ceiling, bool once) {
    Refused = 0;
    RefuseOnce = once;
    Ceiling = ceiling;
}

void AllowEveryAllocation() {
    Ceiling = NoCeiling;
}

std::size_t LastRefusedAllocation() {
    return Refused;
}

} // namespace trenvik::test
