#include "HeldLines.h"

#include <algorithm>
#include <cstring>

namespace trenvik::cli {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

void HeldLines::add(std::string_view line) {
    if (line.size() > m_left) {
        // A line longer than a block gets one of its own; the rest of the last block is given up.
        const std::size_t size = std::max(BlockBytes, line.size());
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    if (!line.empty()) {
        std::memcpy(m_free, line.data(), line.size());
    }
    m_lines.emplace_back(m_free, line.size());
    m_free += line.size();
    m_left -= line.size();
}

} // namespace trenvik::cli
