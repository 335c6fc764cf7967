#include "ColumnSortCompare.h"

#include <gtest/gtest.h>

#include <string_view>

namespace trenvik {
namespace {

struct CompareCase {
    std::string_view a;
    std::string_view b;
    char decimalPoint;
    int sign;
};

const CompareCase kCases[] = {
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

int signOf(int value) {
    return (value > 0) - (value < 0);
}

TEST(ColumnSortCompareTest, OrdersCellsLikeTheListComponentsHeadingSort) {
    for (const CompareCase& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.a) + " vs " + testing::PrintToString(c.b) + " under " + c.decimalPoint);
        EXPECT_EQ(signOf(CompareCells(c.a, c.b, c.decimalPoint)), c.sign);
        EXPECT_EQ(signOf(CompareCells(c.b, c.a, c.decimalPoint)), -c.sign);
    }
}

} // namespace
} // namespace trenvik
