#include "store/StoreText.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

using namespace std::string_literals;

struct SplitCase {
    const char* name;
    // Texts with a NUL need the s suffix, or the literal would end there and the row would test a
    // shorter text.
    std::string text;
    StringList lines;
};

void PrintTo(const SplitCase& row, std::ostream* out) {
    *out << row.name;
}

const SplitCase SplitCases[] = {
    {"empty_text", "", {}},
    {"crlf_ends", "a\r\nb\r\n", {"a", "b"}},
    {"last_line_without_end", "a\r\nb", {"a", "b"}},
    {"cr_only_ends", "a\rb\r", {"a", "b"}},
    {"lf_only_ends", "a\nb\n", {"a", "b"}},
    {"mixed_ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"lf_cr_is_two_ends", "a\n\rb", {"a", "", "b"}},
    {"empty_lines_kept", "\r\n\r\na\r\n\r\n", {"", "", "a", ""}},
    {"lone_line_break", "\n", {""}},
    {"nul_ends_the_text", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}},
    {"nul_first", "\0a\r\n"s, {}},
    {"code_page_bytes_kept",
     "\x83\x65\x83\x58\x83\x67\r\n\x81\x40\xfc\xfc\r\n",
     {"\x83\x65\x83\x58\x83\x67", "\x81\x40\xfc\xfc"}},
};

class SplitLinesCase : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesCase, GivesTheLines) {
    EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines);
}

// The text in three pieces, cut at every pair of places: a CR LF, a line or a NUL split
// between pieces, and empty pieces, all give what the whole text gives.
TEST_P(SplitLinesCase, GivesTheSameLinesInPieces) {
    const std::string_view text = GetParam().text;
    for (std::size_t first = 0; first <= text.size(); ++first) {
        // Starting at first allows an empty middle piece. A text of 4 bytes gives 5 + 4 + 3 + 2 +
        // 1 = 15 pairs of cuts.
        for (std::size_t second = first; second <= text.size(); ++second) {
            StringList lines;
            LineSplitter splitter([&lines](std::string_view line) { lines.emplace_back(line); });
            splitter.feed(text.substr(0, first));
            splitter.feed(text.substr(first, second - first));
            splitter.feed(text.substr(second));
            // A last line without a line end, like the b of "a\r\nb", is only known to be complete
            // here.
            splitter.finish();
            EXPECT_EQ(lines, GetParam().lines) << "cut at " << first << " and " << second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitLinesCase, testing::ValuesIn(SplitCases),
                         [](const testing::TestParamInfo<SplitCase>& row) { return std::string(row.param.name); });

TEST(StoreText, EveryLineEndsWithCrLf) {
    // An empty line becomes a bare CR LF, and the last line gets its end too.
    EXPECT_EQ(StoreText({"\"1\",\"a\"", "", "\x83\x65"}), "\"1\",\"a\"\r\n\r\n\x83\x65\r\n");
}

TEST(StoreText, NoLinesGiveNoText) {
    EXPECT_EQ(StoreText({}), "");
}

TEST(StoreText, SplittingGivesBackTheLines) {
    const StringList lines = {"\"1\",\"x\"", "", "\"2\",\"\x93\xfa\x96\x7b\""};
    // This holds because no line contains a CR, LF or NUL, which would split it or end the text.
    EXPECT_EQ(SplitLines(StoreText(lines)), lines);
}

} // namespace
} // namespace trenvik
