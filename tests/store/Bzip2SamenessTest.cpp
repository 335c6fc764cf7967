// The codec on several threads against libbz2 on one: the same bytes written, the same text,
// result and error read.

#include "store/Bzip2.h"

#include "tests/store/Bzip2Texts.h"
#include "tests/store/ThrownError.h"
#include "tests/support/Bzip2Whole.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

namespace trenvik {
namespace {

using test::CompressWhole;
using test::Described;
using test::OneCallCompress;
using test::ThrownError;

constexpr std::size_t NoCeiling = std::numeric_limits<std::size_t>::max();
// Where libbz2 at block size 9 ends a block: 900 000 less its margin.
constexpr std::size_t BlockLimit = 899981;
constexpr unsigned ThreadCounts[] = {2, 3};
constexpr char RunByte = 'Z';

template <class Case> std::string CaseName(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

// Text with no two neighbours alike and without the byte of the runs placed in it, so that each
// byte fills one place of a block. Noise, as libbz2 sorts text with a short period slowly.
std::string NoRuns(std::size_t size) {
    std::string text = test::NoiseOfSize(size);
    char before = RunByte;
    for (char& byte : text) {
        byte = static_cast<char>(byte & 0x7f);
        while (byte == RunByte || byte == before) {
            byte = static_cast<char>((byte + 1) & 0x7f);
        }
        before = byte;
    }
    return text;
}

// Run-free text with a run of length equal bytes starting at offset from the block limit.
std::string RunNearTheLimit(std::size_t length, std::ptrdiff_t offset) {
    return NoRuns(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(BlockLimit) + offset)) +
           std::string(length, RunByte) + NoRuns(1000);
}

// The stream of text written in pieces of a few sizes, as a save writes its lines.
std::string CompressInPieces(const std::string& text, unsigned threads) {
    Bzip2::Compressor compressor(threads);
    const std::size_t sizes[] = {1, 77, 40000, 9000};
    for (std::size_t at = 0, i = 0; at < text.size(); at += sizes[i++ % 4]) {
        compressor.write(std::string_view(text).substr(at, sizes[i % 4]));
    }
    std::string joined;
    for (const std::string& piece : compressor.finish()) {
        joined += piece;
    }
    return joined;
}

struct TextCase {
    std::string name;
    std::function<std::string()> make;
    // The last byte is the one that fills a block: libbz2 told at once to finish puts it in that
    // block, a stream written first and finished after in a block of its own.
    bool endsAsBlockFills = false;
    // A case whose point is where a block is cut, which does not depend on how many threads
    // there are: written on two threads in pieces and on three at once, read back on two.
    bool cutOnly = false;
};

// Every case on every thread count, for a longer run: TRENVIK_CODEC_EVERY_THREAD_COUNT=1.
bool EveryThreadCount() {
    const char* setting = std::getenv("TRENVIK_CODEC_EVERY_THREAD_COUNT");
    return setting != nullptr && std::string(setting) == "1";
}

// A failing case names itself instead of showing its bytes.
void PrintTo(const TextCase& tested, std::ostream* out) {
    *out << tested.name;
}

std::vector<TextCase> TextCases() {
    std::vector<TextCase> cases = {
        {"Empty", [] { return std::string(); }},
        {"OneByte", [] { return std::string("x"); }},
        {"OneBlockLessOne", [] { return NoRuns(BlockLimit - 1); }},
        {"OneBlock", [] { return NoRuns(BlockLimit); }},
        {"OneBlockAndTheByteThatFillsIt", [] { return NoRuns(BlockLimit + 1); }, true},
        {"OneBlockAndTwoBytes", [] { return NoRuns(BlockLimit + 2); }},
        {"AllEqualOverTwoBlocks", [] { return std::string(50'000'000, 'a'); }},
        {"Random", [] { return test::NoiseOfSize(2'500'000); }},
        {"Records", [] { return test::TextOfSize(6'000'000); }},
    };
    for (const std::size_t length : {4, 5, 200, 254, 255, 256, 258}) {
        for (const std::ptrdiff_t offset : {-8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 5}) {
            cases.push_back({"Run" + std::to_string(length) + "At" + (offset < 0 ? "Minus" : "Plus") +
                                 std::to_string(std::abs(offset)),
                             [=] { return RunNearTheLimit(length, offset); }, false, true});
        }
    }
    return cases;
}

class Bzip2SamenessTest : public testing::TestWithParam<TextCase> {};

TEST_P(Bzip2SamenessTest, SeveralThreadsWriteTheSerialBytesAndReadThemBack) {
    const std::string text = GetParam().make();
    const bool everyCount = !GetParam().cutOnly || EveryThreadCount();
    const std::string serial = CompressInPieces(text, 1);
    if (everyCount) {
        EXPECT_EQ(CompressWhole(text, 1), serial);
    }
    if (!text.empty()) {
        EXPECT_EQ(OneCallCompress(text) == serial, !GetParam().endsAsBlockFills);
    }
    for (const unsigned threads : ThreadCounts) {
        if (everyCount || threads == 2) {
            EXPECT_EQ(CompressInPieces(text, threads), serial) << threads;
        }
        if (everyCount || threads == 3) {
            EXPECT_EQ(CompressWhole(text, threads), serial) << threads;
        }
    }
    for (const unsigned threads : {1U, 2U, 3U}) {
        if (!everyCount && threads != 2) {
            continue;
        }
        std::string read;
        const auto keep = [&read](std::string_view piece, std::size_t) {
            read.append(piece);
            return true;
        };
        EXPECT_EQ(Bzip2::Decompress(serial, NoCeiling, keep, threads), Bzip2::Decompressed::Whole);
        EXPECT_EQ(read, text) << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, Bzip2SamenessTest, testing::ValuesIn(TextCases()), CaseName<TextCase>);

// What one decompression gave: its result or error, and the text handed over.
struct Outcome {
    std::string result;
    std::string text;
    std::size_t lastRead = 0;
};

Outcome Decompress(std::string_view image, std::size_t maxSize, std::size_t stopAfter, unsigned threads) {
    Outcome outcome;
    const auto take = [&](std::string_view piece, std::size_t read) {
        EXPECT_GE(read, outcome.lastRead);
        EXPECT_LE(read, image.size());
        outcome.lastRead = read;
        outcome.text.append(piece);
        return outcome.text.size() < stopAfter;
    };
    const std::optional<StoreError> error = ThrownError(
        [&] { outcome.result = std::to_string(static_cast<int>(Bzip2::Decompress(image, maxSize, take, threads))); });
    if (error) {
        outcome.result = Described(error);
    }
    return outcome;
}

// Made once, when first needed: every test of the program starts with these cases made.
const std::string& Whole() {
    static const std::string text = test::TextOfSize(2'500'000);
    return text;
}

// A first block of text longer than a thread keeps, handed as it comes, before text of the usual kind.
const std::string& LongRunsFirst() {
    static const std::string text = std::string(12'000'000, 'a') + Whole();
    return text;
}

struct ImageCase {
    std::string name;
    std::function<std::string(const std::string&)> damage;
    std::size_t maxSize = NoCeiling;
    std::size_t stopAfter = NoCeiling;
    const std::string& (*text)() = Whole;
};

void PrintTo(const ImageCase& tested, std::ostream* out) {
    *out << tested.name;
}

std::string WithBytes(std::string image, std::size_t at, std::string_view bytes) {
    image.replace(at, bytes.size(), bytes);
    return image;
}

std::string WithBitFlipped(std::string image, std::size_t at) {
    image[at] = static_cast<char>(image[at] ^ 0x10);
    return image;
}

const ImageCase ImageCases[] = {
    {"Whole", [](const std::string& image) { return image; }},
    {"Empty", [](const std::string&) { return std::string(); }},
    {"HeaderOnly", [](const std::string&) { return std::string("BZh9"); }},
    {"NotBzip2", [](const std::string&) { return std::string("not a bzip2 stream at all"); }},
    {"CutInTheMiddle", [](const std::string& image) { return image.substr(0, image.size() / 2); }},
    {"CutBeforeTheLastByte", [](const std::string& image) { return image.substr(0, image.size() - 1); }},
    {"BytesAfterTheEnd", [](const std::string& image) { return image + "trailing bytes"; }},
    {"TwoStreams", [](const std::string& image) { return image + image; }},
    {"DamagedSecondBlock", [](const std::string& image) { return WithBitFlipped(image, image.size() / 2); }},
    {"WrongFirstBlockCrc", [](const std::string& image) { return WithBitFlipped(image, 11); }},
    {"WrongStreamCrc", [](const std::string& image) { return WithBitFlipped(image, image.size() - 2); }},
    {"SmallerBlockSizeInTheHeader", [](const std::string& image) { return WithBytes(image, 3, "1"); }},
    {"FalseBlockMagic",
     [](const std::string& image) { return WithBytes(image, image.size() / 2, "\x31\x41\x59\x26\x53\x59"); }},
    {"FalseEndMagic",
     [](const std::string& image) { return WithBytes(image, image.size() / 3, "\x17\x72\x45\x38\x50\x90"); }},
    {"AtTheCeiling", [](const std::string& image) { return image; }, Whole().size()},
    {"OneByteOverTheCeiling", [](const std::string& image) { return image; }, Whole().size() - 1},
    {"CeilingInTheFirstBlock", [](const std::string& image) { return image; }, 1000},
    {"CeilingInTheSecondBlock", [](const std::string& image) { return image; }, 1'200'000},
    {"CeilingAndDamageAfterIt", [](const std::string& image) { return WithBitFlipped(image, image.size() - 100); },
     1000},
    {"Stopped", [](const std::string& image) { return image; }, NoCeiling, 1'000'000},
    {"LongBlock", [](const std::string& image) { return image; }, NoCeiling, NoCeiling, LongRunsFirst},
    {"LongBlockDamaged", [](const std::string& image) { return WithBitFlipped(image, 100); }, NoCeiling, NoCeiling,
     LongRunsFirst},
    {"CeilingInALongBlock", [](const std::string& image) { return image; }, 10'000'000, NoCeiling, LongRunsFirst},
    {"StoppedInALongBlock", [](std::string image) { return image; }, NoCeiling, 9'000'000, LongRunsFirst},
};

class Bzip2DecompressSamenessTest : public testing::TestWithParam<ImageCase> {};

TEST_P(Bzip2DecompressSamenessTest, SeveralThreadsGiveTheSerialResultOrError) {
    const std::string& text = GetParam().text();
    const std::string image = GetParam().damage(CompressWhole(text, 1));
    const Outcome serial = Decompress(image, GetParam().maxSize, GetParam().stopAfter, 1);
    for (const unsigned threads : ThreadCounts) {
        const Outcome parallel = Decompress(image, GetParam().maxSize, GetParam().stopAfter, threads);
        EXPECT_EQ(parallel.result, serial.result) << threads;
        // Stopping and the ceiling come where the pieces end, which differ; the text before is the same.
        const bool cutShort = GetParam().maxSize != NoCeiling || GetParam().stopAfter != NoCeiling;
        if (cutShort) {
            EXPECT_TRUE(text.starts_with(parallel.text)) << threads;
        } else {
            EXPECT_EQ(parallel.text, serial.text) << threads;
        }
        // A whole read ends with the whole stream read, for a progress bar to end full.
        if (serial.result == std::to_string(static_cast<int>(Bzip2::Decompressed::Whole))) {
            EXPECT_EQ(parallel.lastRead, serial.lastRead) << threads;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Images, Bzip2DecompressSamenessTest, testing::ValuesIn(ImageCases), CaseName<ImageCase>);

} // namespace
} // namespace trenvik
