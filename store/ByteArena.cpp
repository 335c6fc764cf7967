#include "store/ByteArena.h"

#include <algorithm>
#include <cstring>

namespace trenvik {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

std::string_view ByteArena::keep(std::string_view bytes) {
    char* const at = room(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(at, bytes.data(), bytes.size());
    }
    return keepWritten(bytes.size());
}

char* ByteArena::room(std::size_t size) {
    if (size > m_left) {
        // More than a block gets one of its own; the rest of the last block is given up.
        const std::size_t blockSize = std::max(BlockBytes, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(blockSize));
        m_free = m_blocks.back().get();
        m_left = blockSize;
    }
    return m_free;
}

std::string_view ByteArena::keepWritten(std::size_t used) {
    const std::string_view kept(m_free, used);
    m_free += used;
    m_left -= used;
    return kept;
}

} // namespace trenvik
