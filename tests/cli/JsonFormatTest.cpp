#include "JsonFormat.h"
#include "QtPrint.h"
#include "Refusal.h"

#include <gtest/gtest.h>

#include <string>

namespace trenvik::cli {
namespace {

using test::refusalOf;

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
        EXPECT_EQ(writeJson(c.table), c.json) << c.name;
        EXPECT_EQ(readJson(c.json), c.table) << c.name;
    }
}

TEST(JsonFormat, ReadsAnyLayoutAndEscapes) {
    const Case cases[] = {
        {"one_line", {{"1", "a"}}, "[[\"1\",\"a\"]]"},
        {"spread_out", {{"1", "a"}}, " [\r\n  [ \"1\" ,\n \"a\" ]\r\n ] \n"},
        {"unicode_escapes", {{"あ", "\t"}}, "[[\"\\u3042\",\"\\t\"]]"},
        {"empty_array", {}, "[]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readJson(c.json), c.table) << c.name;
    }
}

TEST(JsonFormat, RefusesOtherShapesNamingRecordAndField) {
    const struct {
        const char* name;
        std::string json;
        QString message;
    } cases[] = {
        {"object_at_top", "{\"a\":[]}", "JSON: 全体がレコードの配列ではありません"},
        {"record_not_array", "[[\"1\"],\"2\"]", "JSON: レコード2が配列ではありません"},
        {"number_field", "[[\"1\",\"2\",3]]", "JSON: レコード1のフィールド3が文字列ではありません"},
        {"null_field", "[[\"1\"],[null]]", "JSON: レコード2のフィールド1が文字列ではありません"},
        {"not_utf8", "[[\"\x82\xA0\"]]", "入力が UTF-8 の文字列ではありません"},
    };
    for (const auto& c : cases) {
        const CliError error = refusalOf([&] { readJson(c.json); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), c.message) << c.name;
    }
}

TEST(JsonFormat, RefusesMalformedJson) {
    for (const char* json : {"", "[[\"1\"]", "[[\"1\"]] x", "[[\"1\",]]"}) {
        const CliError error = refusalOf([&] { readJson(json); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << json;
        EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("JSON: 読み取れません"))) << json;
    }
}

} // namespace
} // namespace trenvik::cli
