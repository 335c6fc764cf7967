#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The bit-level layout of a bzip2 stream, enough to cut one into its blocks and join blocks into one.
namespace trenvik::Bzip2Bits {

inline constexpr std::uint64_t BlockMagic = 0x314159265359;
inline constexpr std::uint64_t EndMagic = 0x177245385090;
inline constexpr int MagicBits = 48;
inline constexpr int CrcBits = 32;
// "BZh" and the block size digit.
inline constexpr std::size_t HeaderBits = 32;

// The stream's CRC after one more block: rotated by one bit, then that block's CRC mixed in.
constexpr std::uint32_t CombineCrc(std::uint32_t combined, std::uint32_t blockCrc) {
    return (combined << 1 | combined >> 31) ^ blockCrc;
}

// count (at most 57) bits of data from bit offset at, most significant first.
std::uint64_t Read(std::string_view data, std::size_t at, int count);

// Every bit offset where either magic starts, in order.
std::vector<std::size_t> FindMagics(std::string_view data);
// The same for the magics that start in bytes [fromByte, toByte): pieces that cover data find
// together what the whole does, so that they can be searched at once.
std::vector<std::size_t> FindMagics(std::string_view data, std::size_t fromByte, std::size_t toByte);

// Bits appended one run after another, handed out in whole bytes.
class Writer final {
public:
    void append(std::uint64_t value, int count);
    // Bits [from, to) of data.
    void appendRange(std::string_view data, std::size_t from, std::size_t to);
    // The whole bytes written since the last call; a partial byte stays.
    std::string takeBytes();
    // Zero bits up to the next byte, then every byte left.
    std::string finish();

private:
    std::string m_bytes;
    std::uint32_t m_partial = 0;
    int m_partialBits = 0;
};

} // namespace trenvik::Bzip2Bits
