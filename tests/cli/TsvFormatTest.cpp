/*
 * Checks TSV writing and reading against literal tables and texts. A table goes through TsvWriter
 * record by record and the text goes back through ReadTsv. The reader takes CRLF as well as LF,
 * while input it cannot decode and fields that would break the layout end in a CliError with
 * status BadInput.
 */
#include "cli/TsvFormat.h"
#include "tests/cli/QtPrint.h"
#include "tests/cli/Refusal.h"
#include "tests/cli/Written.h"

#include <gtest/gtest.h>

#include <string>

namespace trenvik::cli {
namespace {

using test::RefusalOf;
using test::Written;

struct Case {
    const char* name;
    TextTable table;
    std::string tsv;
};

TEST(TsvFormat, WritesTabsAndLfAndReadsThemBack) {
    // Quotes have no meaning here and stay part of the field. A table without records is an empty
    // text, and reading that gives no records rather than one empty field.
    const Case cases[] = {
        {"plain", {{"1", "a"}, {"2", "b"}}, "1\ta\n2\tb\n"},
        {"quotes_and_commas_as_they_are", {{"\"a\"", "b,c"}}, "\"a\"\tb,c\n"},
        {"japanese", {{"山田", "～"}}, "山田\t～\n"},
        {"empty_fields", {{"", "x", ""}}, "\tx\t\n"},
        {"no_records", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written<TsvWriter>(c.table), c.tsv) << c.name;
        EXPECT_EQ(ReadTsv(c.tsv), c.table) << c.name;
    }
}

TEST(TsvFormat, ReadsOtherLineEnds) {
    const Case cases[] = {
        {"lf", {{"1", "a"}, {"2", "b"}}, "1\ta\n2\tb\n"},
        {"no_final_line_break", {{"1", "a"}, {"2", "b"}}, "1\ta\r\n2\tb"},
        {"empty_line_is_one_empty_field", {{"a"}, {""}, {"b"}}, "a\r\n\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadTsv(c.tsv), c.table) << c.name;
    }
}

TEST(TsvFormat, RefusesToWriteAFieldHoldingATabOrLineBreak) {
    const struct {
        const char* name;
        TextTable table;
        // Positions count from one: the tab in "c\td" sits at indexes 1 and 2, so the message must
        // begin with record 2, field 3.
        const char* where;
    } cases[] = {
        {"tab", {{"1", "a"}, {"2", "b", "c\td"}}, "レコード2のフィールド3"},
        {"lf", {{"a\nb"}}, "レコード1のフィールド1"},
        {"cr", {{"x", "a\rb"}}, "レコード1のフィールド2"},
    };
    for (const auto& c : cases) {
        const CliError error = RefusalOf([&] { Written<TsvWriter>(c.table); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QString::fromUtf8(c.where))) << error.what();
    }
}

TEST(TsvFormat, RefusesInputThatIsNotUtf8) {
    // 0x82 is a UTF-8 continuation byte and cannot start a character.
    EXPECT_EQ(RefusalOf([] { ReadTsv("\x82\xA0\tb\r\n"); }).status(), ExitStatus::BadInput);
}

} // namespace
} // namespace trenvik::cli
