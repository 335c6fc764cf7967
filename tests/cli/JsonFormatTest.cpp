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

TEST(JsonFormat, WritesOneRecordALineKeyedByFieldNameAndReadsItBack) {
    const QStringList eight = {"A1", "山田", "soft", "u", "p\"w", "2027/01/31", "3", "host"};
    const Case cases[] = {
        {"every_field_by_its_english_name",
         {eight},
         "[\n{\"id\":\"A1\",\"registrant\":\"山田\",\"software\":\"soft\",\"user-id\":\"u\","
         "\"password\":\"p\\\"w\",\"expiry\":\"2027/01/31\",\"count\":\"3\",\"host\":\"host\"}\n]\n"},
        {"no_records", {}, "[]\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written<JsonWriter>(c.table), c.json) << c.name;
        EXPECT_EQ(ReadJson(c.json), c.table) << c.name;
    }
}

TEST(JsonFormat, WritesTheChosenFieldsInTheirOrderAndFieldsPastTheEighthByNumber) {
    const Case cases[] = {
        {"quotes_and_backslashes_escaped",
         {{"\"a\"", "c:\\x"}},
         "[\n{\"id\":\"\\\"a\\\"\",\"registrant\":\"c:\\\\x\"}\n]\n"},
        {"short_and_long_rows",
         {{}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
         "[\n{},\n{\"id\":\"1\",\"registrant\":\"2\",\"software\":\"3\",\"user-id\":\"4\",\"password\":\"5\","
         "\"expiry\":\"6\",\"count\":\"7\",\"host\":\"8\",\"9\":\"9\"}\n]\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written<JsonWriter>(c.table), c.json) << c.name;
    }
    JsonWriter chosen({{Field::Date, Field::DBID}}, "\r\n");
    std::string out;
    chosen.write({"2027/01/31", "A1"}, out);
    chosen.finish(out);
    EXPECT_EQ(out, "[\r\n{\"expiry\":\"2027/01/31\",\"id\":\"A1\"}\r\n]\r\n");
}

TEST(JsonFormat, ReadsAnyLayoutAndEscapes) {
    const Case cases[] = {
        {"one_line", {{"1", "a"}}, "[[\"1\",\"a\"]]"},
        {"spread_out", {{"1", "a"}}, " [\r\n  [ \"1\" ,\n \"a\" ]\r\n ] \n"},
        {"unicode_escapes", {{"あ", "\t"}}, "[[\"\\u3042\",\"\\t\"]]"},
        {"every_escape_json_has", {{"\"\\/\b\f\n\r\tA"}}, "[[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u0041\"]]"},
        {"escaped_backslash_before_a_letter", {{"\\q", "c:\\x"}}, "[[\"\\\\q\",\"c:\\\\x\"]]"},
        {"empty_array", {}, "[]"},
        {"positional_arrays_of_1_1_0", {{"1", "a"}, {}}, "[[\"1\",\"a\"],[]]"},
        {"object_keys_in_any_order_and_by_any_field_name",
         {{"A1", "r", "s", "u", "p", "2027/01/31", "3", "h"}},
         "[{\"HostName\":\"h\",\"7\":\"3\",\"expiry\":\"2027/01/31\",\"pass\":\"p\",\"ユーザーID\":\"u\","
         "\"software\":\"s\",\"Registrant\":\"r\",\"id\":\"A1\"}]"},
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

// Both groups must end in BadInput, so the message alone tells a wrong shape from a syntax error.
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
        {"record_neither_object_nor_array", "[[\"1\"],\"2\"]", "JSON: レコード2がオブジェクトでも配列でもありません"},
        {"number_field", "[[\"1\",\"2\",3]]", "JSON: レコード1のフィールド3が文字列ではありません"},
        {"null_field", "[[\"1\"],[null]]", "JSON: レコード2のフィールド1が文字列ではありません"},
        {"not_utf8", "[[\"\x82\xA0\"]]", "入力が UTF-8 の文字列ではありません"},
        {"unknown_key", R"([{"id":"A1","expiri":"x"}])",
         "JSON: レコード1の「expiri」はフィールドの名前ではありません（1 DBID id、2 登録者名 registrant、3 ソフト名 "
         "software、4 ユーザーID user-id、5 パスワード password、6 有効期限 expiry、7 有効回数 count、8 ホスト名 "
         "host）"},
        {"number_value", R"([{"count":3}])", "JSON: レコード1の「count」が文字列ではありません"},
        {"field_named_twice", R"([{"id":"A1","dbid":"A2"}])", "JSON: レコード1は「id」を二度名付けています"},
        {"missing_field",
         R"([{"id":"A1","registrant":"r","software":"s","user-id":"u","expiry":"e","count":"c","host":"h"}])",
         "JSON: レコード1に「password」がありません"},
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
