#include "cli/CsvFormat.h"
#include "tests/cli/QtPrint.h"
#include "tests/cli/Refusal.h"
#include "tests/cli/Written.h"

#include <gtest/gtest.h>

#include <string>

namespace trenvik::cli {
namespace {

using test::RefusalOf;
using test::Written;

struct WriteCase {
    const char* name;
    TextTable table;
    std::string csv;
};

// Both the writing test and the read-back test run over these, so a new case must hold in both
// directions. A field that is a single quote becomes four: the enclosing pair around the doubled
// one.
const WriteCase WriteCases[] = {
    {"plain", {{"1", "a"}, {"2", "b"}}, "\"1\",\"a\"\r\n\"2\",\"b\"\r\n"},
    {"quotes_doubled", {{"say \"hi\"", "\""}}, "\"say \"\"hi\"\"\",\"\"\"\"\r\n"},
    {"commas_inside", {{"a,b", ","}}, "\"a,b\",\",\"\r\n"},
    {"japanese_as_utf8", {{"山田", "ｱｲｳ"}}, "\"山田\",\"ｱｲｳ\"\r\n"},
    {"empty_fields", {{"", "x", ""}}, "\"\",\"x\",\"\"\r\n"},
    {"line_breaks_inside", {{"a\r\nb", "c\nd"}}, "\"a\r\nb\",\"c\nd\"\r\n"},
    {"rows_of_other_lengths", {{"1"}, {"1", "2", "3"}}, "\"1\"\r\n\"1\",\"2\",\"3\"\r\n"},
    {"no_records", {}, ""},
};

TEST(CsvFormat, WritesEveryFieldQuotedWithCrLf) {
    for (const WriteCase& c : WriteCases) {
        EXPECT_EQ(Written<CsvWriter>(c.table), c.csv) << c.name;
    }
}

TEST(CsvFormat, ReadsBackWhatItWrites) {
    for (const WriteCase& c : WriteCases) {
        EXPECT_EQ(ReadCsv(c.csv), c.table) << c.name;
    }
}

struct ReadCase {
    const char* name;
    std::string csv;
    TextTable table;
};

// A byte order mark that was kept would turn the quote after it into a quote in an unquoted field,
// which the reader refuses.
const ReadCase ReadCases[] = {
    {"unquoted", "1,a\r\n2,b\r\n", {{"1", "a"}, {"2", "b"}}},
    {"lf_line_ends", "1,a\n2,b\n", {{"1", "a"}, {"2", "b"}}},
    {"no_final_line_break", "1,a\r\n2,b", {{"1", "a"}, {"2", "b"}}},
    {"mixed_quoting", "\"1\",a,\"b,c\"\r\n", {{"1", "a", "b,c"}}},
    {"crlf_inside_quotes", "\"a\r\nb\",c\r\n", {{"a\r\nb", "c"}}},
    {"doubled_quotes", "\"\"\"\",\"x\"\"y\"\n", {{"\"", "x\"y"}}},
    {"japanese", "山田,\"鈴木, 花子\"\r\n", {{"山田", "鈴木, 花子"}}},
    {"trailing_comma_is_empty_field", "a,\r\n", {{"a", ""}}},
    {"empty_line_is_one_empty_field", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
    {"lone_cr_stays_in_unquoted_field", "a\rb,c\r\n", {{"a\rb", "c"}}},
    {"byte_order_mark_skipped", "\xEF\xBB\xBF\"1\",\"a\"\r\n", {{"1", "a"}}},
    {"empty_input", "", {}},
};

TEST(CsvFormat, ReadsRfc4180) {
    for (const ReadCase& c : ReadCases) {
        EXPECT_EQ(ReadCsv(c.csv), c.table) << c.name;
    }
}

struct BadCase {
    const char* name;
    std::string csv;
    QString message;
};

TEST(CsvFormat, RefusesMalformedInputNamingTheRecordLineAndCharacter) {
    const BadCase cases[] = {
        {"unterminated_quote", "\"1\",\"a\"\r\n\"2\",\"b\r\n",
         "CSV のレコード2（2行目、5文字目）: 引用符が閉じられていません"},
        {"text_after_closing_quote", "\"1\"x,\"a\"\r\n",
         "CSV のレコード1（1行目、4文字目）: 閉じ引用符の後に余分な文字があります"},
        {"quote_in_unquoted_field", "1,a\r\n2,b\"c\r\n",
         "CSV のレコード2（2行目、4文字目）: 引用符で囲まれていないフィールドに引用符があります"},
        {"after_a_field_with_line_breaks", "\"1\",\"a\nb\nc\"\r\n\"山田😀\"x\r\n",
         "CSV のレコード2（4行目、6文字目）: 閉じ引用符の後に余分な文字があります"},
        {"not_utf8", "\"\x82\xA0\"\r\n", "入力が UTF-8 の文字列ではありません"},
    };
    for (const BadCase& c : cases) {
        const CliError error = RefusalOf([&] { ReadCsv(c.csv); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), c.message) << c.name;
    }
}

} // namespace
} // namespace trenvik::cli
