#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace trenvik {

// Bytes kept back to back in large blocks that never move, so that a million short pieces cost
// little more than their bytes: an allocation of their own would add a third or more to each.
// Nothing is given back before the arena goes, and what it held is overwritten then: the bytes
// are a store's text, passwords and all.
class ByteArena {
public:
    ByteArena() = default;
    ~ByteArena();
    ByteArena(ByteArena&& other) noexcept;
    ByteArena& operator=(ByteArena&& other) noexcept;
    ByteArena(const ByteArena&) = delete;
    ByteArena& operator=(const ByteArena&) = delete;

    // A copy of bytes, valid as long as the arena lives, moved or not.
    std::string_view keep(std::string_view bytes);
    // Room for at most size bytes, for what is written there to be kept by keepWritten before
    // anything else is kept.
    char* room(std::size_t size);
    // The first used bytes of the last room given, valid as those of keep.
    std::string_view keepWritten(std::size_t used);

    // Overwrites every byte it holds with zeros, so that the views it gave read zeros; what is
    // kept next goes after them.
    void wipe() noexcept;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };
    std::vector<Block> m_blocks;
    char* m_free = nullptr;
    std::size_t m_left = 0;
};

} // namespace trenvik
