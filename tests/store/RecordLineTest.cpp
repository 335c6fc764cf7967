/*
 * Checks how a line of a store is split into fields and written back, by RecordLine and by the
 * packed RecordRow alike. One table of lines with their expected fields runs through parsing,
 * counting, packing into a row and a reader used again, so all of these must agree on every odd
 * line. A second table goes the other way, from fields to a line, and then back. Separate tests
 * cover what the tables leave out: counting records, a NUL inside a line, and rows with very long
 * or very many fields.
 */
#include "store/RecordLine.h"
#include "store/RecordRow.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

struct ParseCase {
    const char* name;
    std::string line;
    RecordFields fields;
};

void PrintTo(const ParseCase& row, std::ostream* out) {
    *out << row.name;
}

// A run of commas after a field separates like one comma, so an empty field in the middle counts
// only when quoted. The ends of the line differ: a comma at the start leaves an empty first field,
// and commas at the end leave one empty last field. So ,,, gives two fields, one for each end.
const ParseCase ParseCases[] = {
    {"eight_quoted_fields",
     R"("1","a","b","c","d","2024/01/05","3","host")",
     {"1", "a", "b", "c", "d", "2024/01/05", "3", "host"}},
    {"unquoted_fields", "1,a,b", {"1", "a", "b"}},
    {"quoted_and_unquoted_mixed", R"(1,"a",b,"c")", {"1", "a", "b", "c"}},
    {"doubled_quote_inside", R"("say ""hi""","""","a""")", {R"(say "hi")", R"(")", R"(a")"}},
    {"empty_quoted_fields_count", R"("","","x","")", {"", "", "x", ""}},
    {"run_of_commas_skipped", R"("1",,,"a")", {"1", "a"}},
    {"unquoted_empty_field_shifts_later_fields", "1,,a,b", {"1", "a", "b"}},
    {"empty_first_field", ",a", {"", "a"}},
    {"empty_quoted_first_field", R"("",a)", {"", "a"}},
    {"trailing_comma_gives_one_empty_field", "1,", {"1", ""}},
    {"trailing_comma_run_gives_one_empty_field", R"("1",,,,)", {"1", ""}},
    {"only_commas", ",,,", {"", ""}},
    {"text_right_after_closing_quote_starts_next_field", R"("a"b,"c")", {"a", "b", "c"}},
    {"text_after_closing_quote_runs_to_next_comma", R"("a" "b","c")", {"a", R"( "b")", "c"}},
    {"quote_inside_unquoted_field_is_plain", R"(1,a"b,c)", {"1", R"(a"b)", "c"}},
    {"space_before_quote_makes_field_unquoted", R"( 1 , "a b" )", {" 1 ", R"( "a b" )"}},
    {"fewer_than_eight_fields", R"("1","a","b")", {"1", "a", "b"}},
    {"more_than_eight_fields",
     R"("1","2","3","4","5","6","7","8","9","10")",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
    {"unclosed_quote_takes_rest_of_line", R"("1","ab,cd)", {"1", "ab,cd"}},
    {"unclosed_quote_keeps_doubled_quote_rule", R"("1","a""b)", {"1", R"(a"b)"}},
    {"unclosed_quote_ending_in_pair", R"("1","a"")", {"1", R"(a")"}},
    {"lone_quote", R"(")", {""}},
    {"empty_line", "", {""}},
    {"code_page_bytes",
     "\"\x8e\x52\x93\x63\",\"\x83\x5c\x83\x74\x83\x67\"",
     {"\x8e\x52\x93\x63", "\x83\x5c\x83\x74\x83\x67"}},
};

class RecordLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RecordLineParse, GivesTheFields) {
    EXPECT_EQ(RecordLine::parse(GetParam().line), GetParam().fields);
}

// Uses the same expected fields as parsing, so the count cannot drift from what parse returns.
TEST_P(RecordLineParse, CountsTheFieldsWithoutTakingThem) {
    EXPECT_EQ(RecordLine::fieldCount(GetParam().line), GetParam().fields.size());
}

TEST_P(RecordLineParse, GivesTheSameFieldsPackedIntoARow) {
    ByteArena bytes;
    EXPECT_EQ(RecordRow::fromLine(GetParam().line, bytes).fields(), GetParam().fields);
}

TEST_P(RecordLineParse, GivesTheSameFieldsLineAfterLine) {
    LineFields reader;
    // Three fields are read first, so that anything left over from them would show in a line with
    // fewer, such as the empty line with its single field.
    reader.fields("\"another\",\"line\",\"first\"");
    const std::span<const std::string_view> fields = reader.fields(GetParam().line);
    // The reader returns views, so they are copied into strings of their own to be compared.
    EXPECT_EQ(RecordFields(fields.begin(), fields.end()), GetParam().fields);
}

TEST(RecordLine, CountsRecordsWithoutEmptyLines) {
    EXPECT_EQ(RecordCount({"", "\"1\",\"a\"", "", "2,,b"}), 2u);
    // An empty line parses to one empty field, yet it is no record; counting lines by their fields
    // would give 2 here.
    EXPECT_EQ(RecordCount({"", ""}), 0u);
}

TEST(RecordRow, ANulEndsTheLineAndMissingFieldsReadEmpty) {
    using namespace std::string_literals;
    ByteArena bytes;
    // The s suffix keeps the length of the literal; as a plain C string it would already end at
    // the NUL. The NUL falls inside the second quoted field, which is then unclosed and ends as b,
    // and the third field is never reached.
    const RecordRow row = RecordRow::fromLine("\"a\",\"b\0c\",\"d\""s, bytes);
    EXPECT_EQ(row.fields(), (RecordFields{"a", "b"}));
    EXPECT_EQ(RecordLine::fieldCount("\"a\",\"b\0c\",\"d\""s), 2u) << "counted as the row reads it";
    EXPECT_EQ(row.field(1), "b");
    // A field past the end reads as empty text, while fields() still returns just the two that are
    // there.
    EXPECT_EQ(row.field(5), "");
}

// Rows whose fields start past what a byte can hold, rows with more fields than the row notes
// the starts of, and rows long enough to keep their starts beside their bytes, are found field
// by field like the rest.
TEST(RecordRow, EachFieldReadsAsParsed) {
    // 300 is more than one byte can hold (255) and 70000 more than two can (65535). What matters
    // is the fields that follow such a text, as their starts lie past these limits. The field of
    // 250 bytes comes close to the first one: 1 + 1 + 250 = 252 bytes of text stand before the
    // next field.
    const std::string longText(300, 'x');
    const std::string hugeText(70000, 'z');
    const RecordFields rows[] = {
        {"1", "a", "b", "c", "d", "2024/01/05", "3", "host"},
        {"1", "", "", "", "", "", "", ""},
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"},
        {longText, "a", "b"},
        {"1", "a", std::string(250, 'y'), "b", "c", "d", "e", "f", "g", "h"},
        {"1", longText, "", longText, "tail"},
        {""},
        {hugeText},
        {"1", hugeText, "", hugeText, "tail"},
        {"1", "a", "b", "c", "d", "e", "f", hugeText, "g", hugeText, "h"},
        {"", "", "", "", "", "", "", "", hugeText},
    };
    ByteArena bytes;
    for (const RecordFields& fields : rows) {
        // Each row is built twice, from the fields and from the line written for them, and both
        // must read alike.
        for (const RecordRow& row : {RecordRow(fields, bytes), RecordRow::fromLine(RecordLine::write(fields), bytes)}) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                EXPECT_EQ(row.field(i), fields[i]) << "field " << i << " of " << fields.size();
            }
            // The first index past the end and one well beyond it: 8 and 15 for a row of eight
            // fields.
            EXPECT_EQ(row.field(fields.size()), "");
            EXPECT_EQ(row.field(fields.size() + 7), "");
            EXPECT_EQ(row.fields(), fields);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, RecordLineParse, testing::ValuesIn(ParseCases),
                         [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

struct WriteCase {
    const char* name;
    RecordFields fields;
    std::string line;
};

void PrintTo(const WriteCase& row, std::ostream* out) {
    *out << row.name;
}

// Every field is written in quotes, even an empty one, and a quote inside is doubled, so a lone
// quote becomes four. Rows are neither filled up nor cut to eight fields.
const WriteCase WriteCases[] = {
    {"eight_fields",
     {"1", "a", "b", "c", "d", "2024/01/05", "3", "host"},
     R"("1","a","b","c","d","2024/01/05","3","host")"},
    {"empty_fields_quoted", {"1", "", "", "", "", "", "", ""}, R"("1","","","","","","","")"},
    {"quotes_doubled", {R"(a"b)", R"(")", R"("")"}, R"("a""b","""","""""")"},
    {"commas_and_spaces_kept_inside", {"a,b", " c "}, R"("a,b"," c ")"},
    {"fewer_fields_as_they_are", {"1", "a"}, R"("1","a")"},
    {"more_fields_as_they_are",
     {"1", "2", "3", "4", "5", "6", "7", "8", "9"},
     R"("1","2","3","4","5","6","7","8","9")"},
    {"code_page_bytes", {"\x8e\x52\x93\x63", "\x83\x5c"}, "\"\x8e\x52\x93\x63\",\"\x83\x5c\""},
};

class RecordLineWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(RecordLineWrite, GivesTheLine) {
    EXPECT_EQ(RecordLine::write(GetParam().fields), GetParam().line);
}

// This holds because empty fields are quoted: written bare, those in the middle would vanish in a
// run of commas and shift the later ones.
TEST_P(RecordLineWrite, ReadsBackAsTheSameFields) {
    EXPECT_EQ(RecordLine::parse(RecordLine::write(GetParam().fields)), GetParam().fields);
}

TEST_P(RecordLineWrite, GivesTheSameLineFromTheRow) {
    // Text already in the string shows that appendLine adds to it and does not replace it.
    std::string line = "kept";
    ByteArena bytes;
    RecordRow(GetParam().fields, bytes).appendLine(line);
    EXPECT_EQ(line, "kept" + GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Rows, RecordLineWrite, testing::ValuesIn(WriteCases),
                         [](const testing::TestParamInfo<WriteCase>& row) { return std::string(row.param.name); });

} // namespace
} // namespace trenvik
