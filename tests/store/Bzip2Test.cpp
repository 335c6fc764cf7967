/*
 * Checks that the compressor writes the very bytes of libbz2's one-call compression however the
 * text is cut into pieces, and that decompression gives the text back, stops when its receiver
 * says so and refuses text over a ceiling. Texts are generated the same way on each run, so
 * streams can be compared byte for byte. The last test stands apart and checks only the arithmetic
 * that picks a thread count.
 */
#include "store/Bzip2.h"
#include "store/WorkerPool.h"

#include "tests/store/Bzip2Texts.h"
#include "tests/support/Bzip2Whole.h"

#include <bzlib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace trenvik {
namespace {

using test::CompressWhole;
using test::DecompressWhole;
using test::NoiseOfSize;
using test::OneCallCompress;
using test::TextOfSize;

constexpr std::size_t NoCeiling = std::numeric_limits<std::size_t>::max();

TEST(Bzip2, ChunkingChangesNoByteOfTheStream) {
    // Sizes around one 32 KiB chunk, and past one 900 000-byte block.
    for (std::size_t size : {1, 32767, 32768, 32769, 100000, 2000000}) {
        const std::string text = TextOfSize(size);
        const std::string compressed = CompressWhole(text);
        EXPECT_EQ(compressed, OneCallCompress(text)) << size;
        EXPECT_EQ(DecompressWhole(compressed, NoCeiling), text) << size;
    }
}

// Pieces smaller than a chunk, just under and over one, and mixed: the stream is the same.
TEST(Bzip2, TextWrittenInPiecesGivesTheSameStream) {
    const std::string text = TextOfSize(1000000);
    for (const std::size_t pieceSize : {std::size_t{1}, std::size_t{97}, std::size_t{32767}, std::size_t{40000}}) {
        Bzip2::Compressor compressor;
        bool shorter = false;
        for (std::size_t at = 0; at < text.size(); shorter = !shorter) {
            // Lengths alternate, for 97 as 97, 49, 97, 49. The added 1 keeps a length from being 0
            // for a piece size of 1, which would never end the loop. The last piece may reach past
            // the text, where substr cuts it off.
            const std::size_t length = shorter ? pieceSize / 2 + 1 : pieceSize;
            compressor.write(std::string_view(text).substr(at, length));
            at += length;
        }
        std::string joined;
        for (const std::string& piece : compressor.finish()) {
            joined += piece;
        }
        EXPECT_EQ(joined, OneCallCompress(text)) << pieceSize;
    }
    // With nothing written there are no pieces at all, rather than a stream without blocks.
    EXPECT_TRUE(Bzip2::Compressor().finish().empty());
}

TEST(Bzip2, TextTakenInPiecesIsTheWholeTextAndCanStop) {
    const std::string text = TextOfSize(300000);
    const std::string compressed = CompressWhole(text);
    std::string taken;
    std::size_t lastRead = 0;
    const auto take = [&](std::string_view piece, std::size_t read) {
        EXPECT_GE(read, lastRead);
        EXPECT_LE(read, compressed.size());
        lastRead = read;
        taken.append(piece);
        // The piece that reaches 100000 bytes is already appended when this asks to stop, so taken
        // may end beyond that mark; the checks below therefore go by its actual size.
        return taken.size() < 100000;
    };
    EXPECT_EQ(Bzip2::Decompress(compressed, NoCeiling, take), Bzip2::Decompressed::Stopped);
    EXPECT_EQ(taken, text.substr(0, taken.size()));
    EXPECT_LT(taken.size(), text.size());

    taken.clear();
    // The second read starts again at the front of the stream, so a count left from the first
    // would fail the check in take that it never falls.
    lastRead = 0;
    // Runs take for its checks and its appending, but overrides its wish to stop.
    const auto takeAll = [&](std::string_view piece, std::size_t read) { return take(piece, read) || true; };
    EXPECT_EQ(Bzip2::Decompress(compressed, NoCeiling, takeAll), Bzip2::Decompressed::Whole);
    EXPECT_EQ(taken, text);
    EXPECT_EQ(lastRead, compressed.size());
}

TEST(Bzip2, EmptyTextGivesNoBytesAndBack) {
    EXPECT_EQ(CompressWhole(""), "");
    EXPECT_EQ(DecompressWhole("", NoCeiling), "");
}

TEST(Bzip2, IncompressibleTextRoundTrips) {
    const std::string noise = NoiseOfSize(200000);
    EXPECT_EQ(DecompressWhole(CompressWhole(noise), NoCeiling), noise);
}

TEST(Bzip2, TextLongerThanTheCeilingIsRefusedAndTextAtItIsNot) {
    // Two blocks of 900 000 bytes, so the ceiling falls inside the stream as well as at its end.
    const std::string text = TextOfSize(1900000);
    const std::string compressed = CompressWhole(text);
    // The ceiling is inclusive: a text of exactly that size passes, and one byte less refuses it
    // with no text returned. By the same rule empty text passes a ceiling of 0.
    EXPECT_EQ(DecompressWhole(compressed, text.size()), text);
    EXPECT_EQ(DecompressWhole(compressed, text.size() - 1), std::nullopt);
    EXPECT_EQ(DecompressWhole(compressed, 1000), std::nullopt);
    EXPECT_EQ(DecompressWhole("", 0), "");
}

} // namespace
} // namespace trenvik

// The codec starts no thread that would only make a round of blocks no shorter.
TEST(Bzip2, ThreadsAreAsManyAsTheBlocksNeed) {
    const struct {
        std::size_t blocks;
        unsigned threads;
        unsigned used;
    } cases[] = {
        {12, 7, 6}, {12, 15, 12}, {120, 15, 15}, {121, 15, 14}, {8, 7, 4}, {7, 7, 7}, {1, 15, 1}, {0, 4, 1}, {5, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trenvik::ThreadsForBlocks(c.blocks, c.threads), c.used) << c.blocks << " blocks on " << c.threads;
    }
}
