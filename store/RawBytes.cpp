#include "store/RawBytes.h"

#include "store/MemoryPages.h"

#include <algorithm>
#include <cstring>

namespace trenvik {

void RawBytes::reserveMore(std::size_t more) {
    if (room() >= more) {
        return;
    }
    // At least doubling keeps the copies few: with 100 of 128 bytes used, 50 more give max(150,
    // 256) = 256.
    const std::size_t capacity = std::max(m_size + more, 2 * m_capacity);
    std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(capacity);
    MemoryPages::Prepare(bytes.get(), capacity);
    if (m_size > 0) {
        std::memcpy(bytes.get(), m_bytes.get(), m_size);
    }
    m_bytes = std::move(bytes);
    m_capacity = capacity;
}

} // namespace trenvik
