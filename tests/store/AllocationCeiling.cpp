#include "AllocationCeiling.h"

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
