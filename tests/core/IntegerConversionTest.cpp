#include "core/IntegerConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string_view>

namespace trenvik {
namespace {

struct Conversion {
    std::string_view text;
    std::int32_t value;
};

constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

const Conversion Accepted[] = {
    {"-5", -5},
    {"0", 0},
    {"+7", 7},
    {"007", 7},
    {"-0", 0},
    {"$1F", 31},
    {"$1f", 31},
    {"x1F", 31},
    {"X1f", 31},
    {"0x1F", 31},
    {"0X1F", 31},
    {"-$10", -16},
    {"+$10", 16},
    {"-0x10", -16},
    {"  12", 12},
    {"  -12", -12},
    {"2147483647", 2147483647},
    {"-2147483648", Min},
    {"00000000002147483647", 2147483647},
    {"$7FFFFFFF", 2147483647},
    {"$FFFFFFFF", -1},
    {"$80000000", Min},
    {"-$80000000", Min}, // the negated pattern wraps, as in 32-bit arithmetic
    {"-$FFFFFFFF", 1},
    {"$000000001", 1},
};

const std::string_view Refused[] = {
    "",
    " ",
    "1.5",
    "2147483648",
    "-2147483649",
    "99999999999999999999",
    "+",
    "-",
    "$",
    "x",
    "0x",
    "-$",
    "12 ",
    "1 2",
    "abc",
    "1a",
    "$1G",
    "$100000000",
    "--5",
    "+-5",
    "- 5",
    "$-5",
    "0$1F",
    "00x1F",
    "\t12",
    "\x82\x50", // full-width 1 in code page 932
    "1\x82\x50",
    std::string_view("1\0", 2),
};

TEST(IntegerConversionTest, AcceptsDecimalAndHexadecimalFormsWithinTheirRange) {
    for (const Conversion& c : Accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClassicStrToInt(c.text), c.value);
    }
}

TEST(IntegerConversionTest, RefusesEverythingElse) {
    for (const std::string_view text : Refused) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(ClassicStrToInt(text), std::nullopt);
    }
}

} // namespace
} // namespace trenvik
