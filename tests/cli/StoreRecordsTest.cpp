#include "cli/StoreRecords.h"
#include "cli/TextEncoding.h"
#include "tests/cli/QtPrint.h"
#include "tests/cli/Refusal.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trenvik::cli {
namespace {

using test::RefusalOf;

// The index in changes counts from zero and must be below 8, while messages count from one: a
// change at index 3 is reported as field 4.
QStringList EightFields(const std::vector<std::pair<int, QString>>& changes) {
    QStringList fields{"1", "a", "b", "c", "d", "2025/01/02", "3", "h"};
    for (const auto& [index, text] : changes) {
        fields[index] = text;
    }
    return fields;
}

// The records of lines as text, refused as an export refuses them.
TextTable Decoded(const StringList& lines) {
    TextTable table;
    LineFields reader;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            const std::span<const std::string_view> fields = reader.fields(line);
            RefuseUndecodable(static_cast<std::size_t>(table.size()) + 1, fields);
            QStringList text;
            for (const std::string_view field : fields) {
                text.append(OutputText(field, Encoding::Utf8));
            }
            table.append(text);
        }
    }
    return table;
}

TEST(StoreRecords, DecodesCodePageAsText) {
    const StringList lines{"\"1\",\"\x82\xA0\",\"\x8E\x52\x93\x63\"", "", "\"2\",\"\x81\x60\",\"\xB1\""};
    EXPECT_EQ(Decoded(lines), (TextTable{{"1", "あ", "山田"}, {"2", "～", "ｱ"}}));
}

// In the last case fields 2 and 3 are both bad, and the first of them must be named. A space
// cannot follow a lead byte as its second half.
TEST(StoreRecords, RefusesToDecodeAFieldThatIsNotCodePage932NamingRecordAndField) {
    const struct {
        const char* name;
        StringList lines;
        const char* where;
    } cases[] = {
        {"lone_lead_byte", {"\"1\",\"a\"", "", "\"2\",\"b\",\"\x81\""}, "レコード2のフィールド3は"},
        {"byte_no_character_has", {"\"\xFF\""}, "レコード1のフィールド1は"},
        {"lead_byte_without_its_trail", {"\"1\",\"\x82\x20\",\"\xFF\""}, "レコード1のフィールド2は"},
    };
    for (const auto& c : cases) {
        const CliError error = RefusalOf([&] { Decoded(c.lines); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.where))) << c.name << ": " << error.what();
        EXPECT_TRUE(message.contains(QStringLiteral("--format lines"))) << c.name;
    }
}

// The wave dash and the full-width tilde both become the bytes 81 60, so a wave dash reads back as
// the tilde. Inner quotes are doubled, while a comma needs no more than the enclosing quotes.
TEST(StoreRecords, EncodesToCodePageLinesWithBestFitForms) {
    const TextTable table{{"1", "あ", "山田", "～", "〜", "a\"b", "c,d", ""}, EightFields({})};
    EXPECT_EQ(EncodeRecords(table),
              (StringList{"\"1\",\"\x82\xA0\",\"\x8E\x52\x93\x63\",\"\x81\x60\",\"\x81\x60\",\"a\"\"b\",\"c,d\",\"\"",
                          "\"1\",\"a\",\"b\",\"c\",\"d\",\"2025/01/02\",\"3\",\"h\""}));
}

// A record becomes a single line, so a line break inside a field would split it; CR and LF are
// refused alone as well as together. The field count must be exactly eight, and seven and nine
// test both sides of it.
TEST(StoreRecords, RefusesWhatTheStoreCannotHoldNamingRecordAndField) {
    const struct {
        const char* name;
        TextTable table;
        QString message;
    } cases[] = {
        {"seven_fields",
         {EightFields({}), EightFields({}).mid(0, 7)},
         "レコード2のフィールドが7個です。8個でなければなりません"},
        {"nine_fields", {EightFields({}) << "x"}, "レコード1のフィールドが9個です。8個でなければなりません"},
        {"crlf",
         {EightFields({}), EightFields({{3, "a\r\nb"}})},
         "レコード2のフィールド4に改行か NUL 文字があり、保存できません"},
        {"lone_lf", {EightFields({{0, "a\nb"}})}, "レコード1のフィールド1に改行か NUL 文字があり、保存できません"},
        {"lone_cr", {EightFields({{7, "a\r"}})}, "レコード1のフィールド8に改行か NUL 文字があり、保存できません"},
        {"nul",
         {EightFields({{1, QString("a") + QChar(u'\0')}})},
         "レコード1のフィールド2に改行か NUL 文字があり、保存できません"},
        {"hangul",
         {EightFields({}), EightFields({{4, "한글"}})},
         "レコード2のフィールド5に使用できない文字が含まれています"},
        {"emoji", {EightFields({{2, "😀"}})}, "レコード1のフィールド3に使用できない文字が含まれています"},
    };
    for (const auto& c : cases) {
        const CliError error = RefusalOf([&] { EncodeRecords(c.table); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), c.message) << c.name;
    }
}

} // namespace
} // namespace trenvik::cli
