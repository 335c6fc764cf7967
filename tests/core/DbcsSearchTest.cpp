#include "core/DbcsSearch.h"

#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace trenvik {
namespace {

struct SearchCase {
    std::string haystack;
    std::string needle;
    bool found;
};

const std::string KA = "\x83\x41"; // ア: its trail byte is 'A'
const std::string KI = "\x83\x42"; // イ
const std::string So = "\x83\x5C"; // ソ: its trail byte is '\'

const SearchCase Cases[] = {
    {KA, "A", false},
    {"A", "A", true},
    {KA + "A", "A", true},
    {KA + KI, "\x41\x83", false},
    {KA + KI, KI, true},
    {KA + KI, KA + KI, true},
    {"\x83" + KA, KA, false}, // 83 83 is one character, so ア does not start at the second byte
    {"\x83" + KA, "A", true},
    {So, "\\", false},
    {So + "\\", "\\", true},
    {"\xB1Z", "Z", true}, // half-width katakana is one byte
    {"A\x83", "\x83", true},
    {"\x83 x", " ", false}, // a lead byte takes whatever byte follows it
    {"\x83 x", "x", true},
    {"ABC", "abc", false},
    {"xabcx", "abc", true},
    {"abc", "abcd", false},
    {"abc", "", true},
    {"", "", true},
    {"", "a", false},
    {std::string(2000, '\x83') + "A", "A", true},
    {std::string(2001, '\x83') + "A", "A", false},
};

TEST(DbcsSearchTest, FindsTheNeedleOnlyAtACharacterBoundary) {
    for (const SearchCase& c : Cases) {
        SCOPED_TRACE(testing::PrintToString(c.haystack) + " / " + testing::PrintToString(c.needle));
        EXPECT_EQ(DbcsContains(c.haystack, c.needle), c.found);
    }
}

// Reference: try every character boundary in turn.
bool ContainsAtSomeBoundary(std::string_view haystack, std::string_view needle) {
    for (std::size_t at = 0;;) {
        if (haystack.substr(at).starts_with(needle)) {
            return true;
        }
        if (at == haystack.size()) {
            return false;
        }
        const bool pair = CodePage::IsLeadByte(static_cast<unsigned char>(haystack[at])) && at + 1 < haystack.size();
        at += pair ? 2 : 1;
    }
}

TEST(DbcsSearchTest, AgreesWithTryingEveryBoundaryOnRandomTexts) {
    const char alphabet[] = {'\x83', '\x41', '\x42', '\x5C', '\xB1', '\xE0'};
    std::mt19937 random(932);
    std::uniform_int_distribution<std::size_t> letter(0, sizeof alphabet - 1);
    std::uniform_int_distribution<std::size_t> haystackLength(0, 40);
    std::uniform_int_distribution<std::size_t> needleLength(1, 4);
    auto text = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i) {
            s += alphabet[letter(random)];
        }
        return s;
    };
    for (int trial = 0; trial < 20000; ++trial) {
        const std::string haystack = text(haystackLength(random));
        const std::string needle = text(needleLength(random));
        ASSERT_EQ(DbcsContains(haystack, needle), ContainsAtSomeBoundary(haystack, needle))
            << testing::PrintToString(haystack) << " / " << testing::PrintToString(needle);
    }
}

} // namespace
} // namespace trenvik
