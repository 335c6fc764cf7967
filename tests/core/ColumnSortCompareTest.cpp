#include "core/ColumnSortCompare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {
namespace {

struct CompareCase {
    std::string_view a;
    std::string_view b;
    char decimalPoint;
    int sign;
};

const CompareCase Cases[] = {
    // blanks
    {"", "", '.', 0},
    {"", "   ", '.', 0},
    {"", "a", '.', -1},
    {"  ", "0", '.', -1},
    {" ", "\x01", '.', -1},
    // leading numbers
    {"9", "10", '.', -1},
    {"100", "99", '.', 1},
    {"007", "7", '.', 0},
    {"2024/01/05", "2023/12/31", '.', 1},
    {"2024/01/05", "2024/12/31", '.', 0}, // the year alone decides
    {"10abc", "10xyz", '.', 0},
    {"1", "1a", '.', 0},
    {"1.5", "1.25", '.', 1},
    {"1.50", "1.5", '.', 0},
    {"1.", "1", '.', 0},
    {"0.05", "0.5", '.', -1},
    {"1.2.3", "1.2", '.', 0}, // the second point ends the number
    {"1.2.3", "1.25", '.', -1},
    {"10,5", "9,5", ',', 1},
    {"5", "5,0", ',', 0},
    {"12345678901234567890", "12345678901234567891", '.', -1},
    // a separator that is not the decimal point: whole texts as bytes
    {"10,5", "9,5", '.', -1},
    {"10", "9,5", '.', -1},
    {"10.5", "9.5", ',', -1},
    {"1,5", "1,50", '.', -1},
    // bytes
    {"9", "a", '.', -1},
    {"0.5", ".5", '.', 1},
    {" 1", "0", '.', -1},
    {"ab", "abc", '.', -1},
    {"B", "a", '.', -1},
    {"a", "b", '.', -1},
    {"abc", "abc", '.', 0},
    {"\x83\x41", "a", '.', 1}, // unsigned: a lead byte sorts after ASCII
    {"\x81\x40", "\x83\x41", '.', -1},
};

int SignOf(int value) {
    return (value > 0) - (value < 0);
}

TEST(ColumnSortCompareTest, OrdersCellsLikeTheListComponentsHeadingSort) {
    for (const CompareCase& c : Cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b) + " under " + c.decimalPoint);
        EXPECT_EQ(SignOf(CompareCells(c.a, c.b, c.decimalPoint)), c.sign);
        EXPECT_EQ(SignOf(CompareCells(c.b, c.a, c.decimalPoint)), -c.sign);
    }
}

TEST(ColumnSortCompareTest, PreparedCellsOrderAsTheTextsDo) {
    for (const CompareCase& c : Cases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b) + " under " + c.decimalPoint);
        const SortCell a(c.a, c.decimalPoint, 0);
        const SortCell b(c.b, c.decimalPoint, 1);
        EXPECT_EQ(SignOf(CompareSortCells(a, b)), c.sign);
        EXPECT_EQ(SignOf(CompareSortCells(b, a)), -c.sign);
    }
}

// Texts built from the pieces the rule cares about: spaces, digits and zeros, both separators,
// bytes below and above the digits, a NUL, and lengths on both sides of what a prepared cell
// keeps at hand (sixteen bytes, nineteen digits).
std::string RandomCell(std::mt19937& random) {
    static const std::string_view pieces[] = {
        " ", "0", "00", "1", "5",        "9",    "12345678901234567890",    "0000000000", ".",       ",",
        "a", "B", "/",  "-", "\x83\x41", "\xff", std::string_view("\0", 1), "2024/01/05", "        "};
    std::string cell;
    for (int n = std::uniform_int_distribution<int>(0, 5)(random); n > 0; --n) {
        cell += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    return cell;
}

TEST(ColumnSortCompareTest, PreparedCellsCompareAsCompareCellsOnRandomTexts) {
    std::mt19937 random(14);
    for (const char decimalPoint : {'.', ','}) {
        std::vector<std::string> texts;
        for (int i = 0; i < 600; ++i) {
            texts.push_back(RandomCell(random));
        }
        std::vector<SortCell> cells;
        for (const std::string& text : texts) {
            cells.emplace_back(text, decimalPoint, static_cast<int>(cells.size()));
        }
        for (std::size_t x = 0; x < texts.size(); ++x) {
            for (std::size_t y = 0; y < texts.size(); ++y) {
                ASSERT_EQ(SignOf(CompareSortCells(cells[x], cells[y])),
                          SignOf(CompareCells(texts[x], texts[y], decimalPoint)))
                    << testing::PrintToString(texts[x]) << " vs " << testing::PrintToString(texts[y]) << " under "
                    << decimalPoint;
            }
        }
    }
}

} // namespace
} // namespace trenvik
