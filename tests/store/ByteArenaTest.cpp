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

// What an arena held is a store's text: wiped, every view it gave reads zeros, in every block.
TEST(ByteArenaTest, AWipedArenaHoldsOnlyZerosAndAMovedOneKeepsItsBytes) {
    ByteArena first;
    std::vector<std::string_view> views;
    for (const std::size_t size :
         {std::size_t{6}, std::size_t{3} << 20, std::size_t{900} << 10, std::size_t{700} << 10}) {
        views.push_back(first.keep(std::string(size, 's')));
    }
    ByteArena arena = std::move(first);
    for (const std::string_view view : views) {
        EXPECT_EQ(view.find_first_not_of('s'), std::string_view::npos);
    }
    arena.wipe();
    for (const std::string_view view : views) {
        EXPECT_EQ(view.find_first_not_of('\0'), std::string_view::npos) << view.size();
    }
    EXPECT_EQ(arena.keep("next"), "next");
}

} // namespace
} // namespace trenvik
