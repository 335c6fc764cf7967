#include "store/MtRandom.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace trenvik {
namespace {

// Output number (counted from 1) -> value.
using Outputs = std::map<int, std::uint32_t>;

Outputs Draw(const std::vector<std::uint32_t>& key, int count) {
    TMTRnd generator(key);
    Outputs out;
    for (int n = 1; n <= count; ++n) {
        out[n] = generator.next();
    }
    return out;
}

void ExpectOutputs(const std::vector<std::uint32_t>& key, const Outputs& expected) {
    const Outputs drawn = Draw(key, expected.rbegin()->first);
    for (const auto& [n, value] : expected) {
        EXPECT_EQ(drawn.at(n), value) << "output " << n;
    }
}

// The test key published with mt19937ar.c and its mt19937ar.out: the first ten
// outputs, the ones around the first regeneration after 624, and the 1000th.
TEST(TMTRnd, ReferenceKeyGivesPublishedOutputs) {
    ExpectOutputs({0x123, 0x234, 0x345, 0x456}, {
                                                    {1, 1067595299U},
                                                    {2, 955945823U},
                                                    {3, 477289528U},
                                                    {4, 4107218783U},
                                                    {5, 4228976476U},
                                                    {6, 3344332714U},
                                                    {7, 3355579695U},
                                                    {8, 227628506U},
                                                    {9, 810200273U},
                                                    {10, 2591290167U},
                                                    {623, 853571438U},
                                                    {624, 144400272U},
                                                    {625, 3768408841U},
                                                    {626, 782634401U},
                                                    {1000, 3460025646U},
                                                });
}

// One-word and two-word keys as password keys come out; values from the reference
// C code (init_by_array + genrand_int32) compiled separately.
TEST(TMTRnd, OneWordKeyZero) {
    ExpectOutputs({0}, {{1, 3626764237U}, {2, 1654615998U}, {3, 3255389356U}, {1000, 2971151651U}});
}

TEST(TMTRnd, OneWordKeyAllBitsSet) {
    ExpectOutputs({0xffffffffU}, {{1, 2728839433U}, {2, 2661025012U}, {1000, 3614058829U}});
}

TEST(TMTRnd, OneWordKeyOfThreeBytes) {
    ExpectOutputs({0x00636261U}, {{1, 2395995855U}, {2, 839068221U}, {3, 3853405156U}, {1000, 111667497U}});
}

TEST(TMTRnd, TwoWordKey) {
    ExpectOutputs({0x64636261U, 0x65U}, {{1, 3262558438U}, {2, 816166643U}, {1000, 3021539233U}});
}

TEST(TMTRnd, EmptyKeyIsReadAsOneZeroWord) {
    EXPECT_EQ(Draw({}, 700), Draw({0}, 700));
}

TEST(TMTRnd, FillGivesTheSameOutputsAsNext) {
    const std::vector<std::uint32_t> key = {0x123, 0x234, 0x345, 0x456};
    TMTRnd one(key);
    TMTRnd bulk(key);
    // Pieces that start and end inside, at and across the regenerations after every 624 outputs.
    for (std::size_t size : {0, 1, 622, 1, 624, 3, 1300, 624, 7}) {
        std::vector<std::uint32_t> outputs(size);
        bulk.fill(outputs);
        for (std::size_t i = 0; i < size; ++i) {
            ASSERT_EQ(outputs[i], one.next()) << "piece of " << size << ", output " << i;
        }
    }
}

TEST(TMTRnd, SameKeyGivesSameSequence) {
    EXPECT_EQ(Draw({1, 2, 3}, 1300), Draw({1, 2, 3}, 1300));
}

} // namespace
} // namespace trenvik
