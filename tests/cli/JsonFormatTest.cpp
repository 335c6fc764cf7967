#include "cli/JsonFormat.h"
#include "tests/cli/QtPrint.h"
#include "tests/cli/Refusal.h"
#include "tests/cli/Written.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace trenvik::cli {
namespace {

using test::RefusalOf;
using test::Written;

struct Case {
    const char* name;
    TextTable table;
    std::string json;
};

TEST(JsonFormat, WritesOneRecordALineAndReadsItBack) {
    const Case cases[] = {
        {"plain", {{"1", "a"}, {"2", "b"}}, "[\n[\"1\",\"a\"],\n[\"2\",\"b\"]\n]\n"},
        {"quotes_and_backslashes_escaped", {{"\"a\"", "c:\\x"}}, "[\n[\"\\\"a\\\"\",\"c:\\\\x\"]\n]\n"},
        {"japanese_as_utf8", {{"山田", "ｱ,～"}}, "[\n[\"山田\",\"ｱ,～\"]\n]\n"},
        {"rows_of_other_lengths", {{}, {"1", "2", "3"}}, "[\n[],\n[\"1\",\"2\",\"3\"]\n]\n"},
        {"no_records", {}, "[]\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written<JsonWriter>(c.table), c.json) << c.name;
        EXPECT_EQ(ReadJson(c.json), c.table) << c.name;
    }
}

TEST(JsonFormat, ReadsAnyLayoutAndEscapes) {
    const Case cases[] = {
        {"one_line", {{"1", "a"}}, "[[\"1\",\"a\"]]"},
        {"spread_out", {{"1", "a"}}, " [\r\n  [ \"1\" ,\n \"a\" ]\r\n ] \n"},
        {"unicode_escapes", {{"あ", "\t"}}, "[[\"\\u3042\",\"\\t\"]]"},
        {"every_escape_json_has", {{"\"\\/\b\f\n\r\tA"}}, "[[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041\"]]"},
        {"escaped_backslash_before_a_letter", {{"\\q", "c:\\x"}}, "[[\"\\\\q\",\"c:\\\\x\"]]"},
        {"empty_array", {}, "[]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadJson(c.json), c.table) << c.name;
    }
}

struct Refusal {
    const char* name;
    std::string json;
    QString message;
};

void ExpectRefused(std::span<const Refusal> cases) {
    for (const Refusal& c : cases) {
        const CliError error = RefusalOf([&] { ReadJson(c.json); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), c.message) << c.name << ": " << error.what();
    }
}

TEST(JsonFormat, RefusesOtherShapesNamingRecordAndField) {
    const Refusal cases[] = {
        {"object_at_top", "{\"a\":[]}", "JSON: 全体がレコードの配列ではありません"},
        {"record_not_array", "[[\"1\"],\"2\"]", "JSON: レコード2が配列ではありません"},
        {"number_field", "[[\"1\",\"2\",3]]", "JSON: レコード1のフィールド3が文字列ではありません"},
        {"null_field", "[[\"1\"],[null]]", "JSON: レコード2のフィールド1が文字列ではありません"},
        {"not_utf8", "[[\"\x82\xA0\"]]", "入力が UTF-8 の文字列ではありません"},
    };
    ExpectRefused(cases);
}

TEST(JsonFormat, RefusesMalformedJsonInJapaneseNamingLineAndCharacter) {
    const Refusal cases[] = {
        {"empty", "", "JSON: 読み取れません（1行目、1文字目）: 正しくない値があります"},
        {"unclosed_array", "[[\"1\"]", "JSON: 読み取れません（1行目、7文字目）: 配列が閉じられていません"},
        {"text_after_the_end", "[[\"1\"]]\n x",
         "JSON: 読み取れません（2行目、2文字目）: 終わりの後に余分な文字があります"},
        {"missing_comma", "[\n [\"山田\" \"b\"]]",
         "JSON: 読み取れません（2行目、9文字目）: 値の間にコンマがありません"},
        {"bad_escape", "[[\"a\\qb\"]]", "JSON: 読み取れません（1行目、5文字目）: 正しくないエスケープ \\q があります"},
        {"bad_escape_of_a_japanese_character", "[[\"1\"],\r\n [\"山\\田\"]]",
         "JSON: 読み取れません（2行目、5文字目）: 正しくないエスケープ \\田 があります"},
        {"bad_escape_after_an_escaped_quote", "[[\"\\\"\\x41\"]]",
         "JSON: 読み取れません（1行目、6文字目）: 正しくないエスケープ \\x があります"},
        {"escape_of_a_digit", "[[\"\\0\"]]",
         "JSON: 読み取れません（1行目、4文字目）: 正しくないエスケープ \\0 があります"},
    };
    ExpectRefused(cases);
}

} // namespace
} // namespace trenvik::cli
