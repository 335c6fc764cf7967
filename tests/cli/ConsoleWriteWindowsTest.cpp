#include "cli/ConsoleWriteWindows.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Cut {
    const char* name;
    std::string_view text;
    std::size_t whole;
};

TEST(ConsoleWrite, HoldsBackOnlyACharacterCutAtTheEnd) {
    const Cut cuts[] = {
        {"empty", "", 0},
        {"ascii", "abc", 3},
        {"whole_japanese", "\xE3\x81\x82", 3}, // あ
        {"one_byte_of_three", "a\xE3", 1},
        {"two_bytes_of_three", "a\xE3\x81", 1},
        {"two_bytes_whole", "\xC3\xA9", 2}, // é
        {"one_byte_of_two", "\xC3", 0},
        {"three_bytes_of_four", "ab\xF0\x9F\x98", 2}, // 😀 cut
        {"four_bytes_whole", "\xF0\x9F\x98\x80", 4},
        {"stray_continuations_pass", "a\x80\x80\x80\x80", 5},
    };
    for (const Cut& cut : cuts) {
        EXPECT_EQ(trenvik::cli::WholeCharacters(cut.text), cut.whole) << cut.name;
    }
}

} // namespace
