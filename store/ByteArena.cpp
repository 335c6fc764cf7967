/*
 * Copies byte strings into heap blocks and hands out views of them. keep() chains room(), which
 * finds space or opens a block, and keepWritten(), which moves the free position past the bytes
 * used.
 */
#include "store/ByteArena.h"

#include "store/SecureWipe.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace trenvik {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

ByteArena::~ByteArena() {
    wipe();
}

// Blocks stay where they are on the heap, so views survive the move; the emptied source opens a
// new block when next used.
ByteArena::ByteArena(ByteArena&& other) noexcept
    : m_blocks(std::move(other.m_blocks)), m_free(std::exchange(other.m_free, nullptr)),
      m_left(std::exchange(other.m_left, 0)) {}

ByteArena& ByteArena::operator=(ByteArena&& other) noexcept {
    if (this != &other) {
        // Must come first, as the next assignment frees the old blocks.
        wipe();
        m_blocks = std::move(other.m_blocks);
        m_free = std::exchange(other.m_free, nullptr);
        m_left = std::exchange(other.m_left, 0);
    }
    return *this;
}

void ByteArena::wipe() noexcept {
    for (const Block& block : m_blocks) {
        WipeBytes(block.bytes.get(), block.size);
    }
}

std::string_view ByteArena::keep(std::string_view bytes) {
    char* const at = room(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(at, bytes.data(), bytes.size());
    }
    return keepWritten(bytes.size());
}

char* ByteArena::room(std::size_t size) {
    // With 40 bytes left, 40 still fit and 41 open a new block. Zero bytes from an empty arena
    // give null, which keep() never passes to memcpy.
    if (size > m_left) {
        // More than a block gets one of its own; the rest of the last block is given up.
        const std::size_t blockSize = std::max(BlockBytes, size);
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(blockSize), blockSize});
        m_free = m_blocks.back().bytes.get();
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
