#include "store/ByteArena.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace trenvik {
namespace {

// Pieces of every size up to past a block, so that blocks fill, are given up part way and
// are made to measure, and every piece kept must still read as it was, after a move too.
TEST(ByteArenaTest, EveryPieceKeptReadsAsItWasWhileMoreAreAdded) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < 3000; ++i) {
        pieces.emplace_back(i % 700, static_cast<char>('a' + i % 26));
    }
    pieces.insert(pieces.begin() + 1500, std::string((std::size_t{1} << 20) + 5, 'z'));
    pieces.emplace_back();

    ByteArena arena;
    std::vector<std::string_view> kept;
    for (const std::string& piece : pieces) {
        kept.push_back(arena.keep(piece));
        EXPECT_NE(kept.back().data(), piece.data());
    }
    const ByteArena moved = std::move(arena);
    ASSERT_EQ(kept.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(kept[i], pieces[i]) << "piece " << i;
    }
}

} // namespace
} // namespace trenvik
