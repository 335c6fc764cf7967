#include "ByteArena.h"

#include <algorithm>
#include <cstring>

namespace trenvik {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

std::string_view ByteArena::keep(std::string_view bytes) {
    if (bytes.size() > m_left) {
        // Bytes longer than a block get one of their own; the rest of the last block is given up.
        const std::size_t size = std::max(BlockBytes, bytes.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    if (!bytes.empty()) {
        std::memcpy(m_free, bytes.data(), bytes.size());
    }
    const std::string_view kept(m_free, bytes.size());
    m_free += bytes.size();
    m_left -= bytes.size();
    return kept;
}

} // namespace trenvik
