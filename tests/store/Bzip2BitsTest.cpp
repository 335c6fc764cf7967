/*
 * Checks the search for bzip2's block and end magics at arbitrary bit offsets against a slow
 * reference that tries each offset in turn. The inputs are seeded noise with magics written over
 * chosen bits, so one run sees the same data as the next. Both searches give bit offsets from the
 * start of the data in rising order, which lets the tests compare the lists directly, and lets the
 * finds of two neighbouring pieces simply be joined.
 */
#include "store/Bzip2Bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace trenvik {
namespace {

// Every bit offset, one at a time: slow, plainly right.
std::vector<std::size_t> MagicsBitByBit(std::string_view data) {
    std::vector<std::size_t> found;
    // Written as a sum, as size minus MagicBits would wrap round for data shorter than a magic;
    // such data, empty included, gives no offsets.
    for (std::size_t at = 0; at + Bzip2Bits::MagicBits <= data.size() * 8; ++at) {
        const std::uint64_t word = Bzip2Bits::Read(data, at, Bzip2Bits::MagicBits);
        if (word == Bzip2Bits::BlockMagic || word == Bzip2Bits::EndMagic) {
            found.push_back(at);
        }
    }
    return found;
}

std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    return bytes;
}

// bytes with magic written over them from bit offset at.
std::string WithMagic(std::string bytes, std::size_t at, std::uint64_t magic) {
    // The magic's highest bit goes first, into the highest free bit of the byte: at offset 13 it
    // lands in byte 1 under mask 0x04. Zero bits are cleared as well, since the bytes below are
    // noise. The caller must leave room for the whole magic, as nothing here checks it.
    for (int bit = 0; bit < Bzip2Bits::MagicBits; ++bit) {
        const std::size_t to = at + static_cast<std::size_t>(bit);
        const auto mask = static_cast<char>(0x80 >> (to % 8));
        if ((magic >> (Bzip2Bits::MagicBits - 1 - bit) & 1) != 0) {
            bytes[to / 8] = static_cast<char>(bytes[to / 8] | mask);
        } else {
            bytes[to / 8] = static_cast<char>(bytes[to / 8] & ~mask);
        }
    }
    return bytes;
}

TEST(Bzip2BitsTest, FindsEitherMagicAtEveryBitOffsetAsABitByBitSearchDoes) {
    for (const std::uint64_t magic : {Bzip2Bits::BlockMagic, Bzip2Bits::EndMagic}) {
        for (std::size_t at = 0; at < 24; ++at) {
            // Also where the magic ends in the data's last bit.
            for (const std::size_t size : {std::size_t{6} + (at + 7) / 8, std::size_t{40}}) {
                const std::string data = WithMagic(RandomBytes(size, static_cast<unsigned>(at)), at, magic);
                const std::vector<std::size_t> found = Bzip2Bits::FindMagics(data);
                EXPECT_EQ(found, MagicsBitByBit(data)) << "magic at bit " << at << " of " << size << " bytes";
                // Looked for apart from the comparison above, which would also hold if both
                // searches missed it.
                EXPECT_NE(std::find(found.begin(), found.end(), at), found.end());
            }
        }
    }
}

TEST(Bzip2BitsTest, FindsMagicsCloseTogetherInOrderAndNoneInNoise) {
    std::string data = RandomBytes(4096, 7);
    data = WithMagic(data, 13, Bzip2Bits::BlockMagic);
    // Bit 61 comes right after the first magic's last bit, so these two touch; the pair at 8005
    // and 8054 has one bit between.
    data = WithMagic(data, 13 + 48, Bzip2Bits::EndMagic);
    data = WithMagic(data, 1000 * 8 + 5, Bzip2Bits::EndMagic);
    data = WithMagic(data, 1000 * 8 + 5 + 49, Bzip2Bits::BlockMagic);
    EXPECT_EQ(Bzip2Bits::FindMagics(data), MagicsBitByBit(data));
    EXPECT_EQ(Bzip2Bits::FindMagics(data).size(), 4U);
    const std::string noise = RandomBytes(1 << 16, 11);
    EXPECT_EQ(Bzip2Bits::FindMagics(noise), MagicsBitByBit(noise));
    EXPECT_TRUE(Bzip2Bits::FindMagics("").empty());
}

// Pieces cut anywhere, also inside a magic and at its first or last byte, find together what the
// whole does, each magic once.
TEST(Bzip2BitsTest, PiecesOfTheDataFindTogetherWhatTheWholeDoes) {
    std::string data = RandomBytes(256, 5);
    for (const std::size_t at : {std::size_t{0}, std::size_t{61}, std::size_t{800}, std::size_t{256 * 8 - 48}}) {
        data = WithMagic(data, at, at % 2 == 0 ? Bzip2Bits::BlockMagic : Bzip2Bits::EndMagic);
    }
    const std::vector<std::size_t> whole = Bzip2Bits::FindMagics(data);
    ASSERT_EQ(whole.size(), 4U);
    for (std::size_t cut = 0; cut <= data.size(); ++cut) {
        // Offsets count from the start of data and not from the cut, so the lists join unshifted.
        // A cut at byte 8 falls inside the magic at bits 61 to 108, which just one of the two
        // calls may report.
        std::vector<std::size_t> joined = Bzip2Bits::FindMagics(data, 0, cut);
        const std::vector<std::size_t> after = Bzip2Bits::FindMagics(data, cut, data.size());
        joined.insert(joined.end(), after.begin(), after.end());
        EXPECT_EQ(joined, whole) << "cut at byte " << cut;
    }
}

} // namespace
} // namespace trenvik
