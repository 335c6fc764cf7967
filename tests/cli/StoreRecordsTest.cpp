#include "StoreRecords.h"
#include "QtPrint.h"
#include "Refusal.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace trenvik::cli {
namespace {

using test::refusalOf;

const QString Replacement(QChar(0xFFFD));

QStringList eightFields(std::vector<std::pair<int, QString>> changes) {
    QStringList fields{"1", "a", "b", "c", "d", "2025/01/02", "3", "h"};
    for (const auto& [index, text] : changes) {
        fields[index] = text;
    }
    return fields;
}

TEST(StoreRecords, SkipsEmptyLinesAndKeepsLineNumbers) {
    const std::vector<StoredRecord> records = storedRecords({"", "\"1\",\"a\"", "", "2,,b"});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].line, 2u);
    EXPECT_EQ(records[0].fields, (RecordFields{"1", "a"}));
    EXPECT_EQ(records[1].line, 4u);
    EXPECT_EQ(records[1].fields, (RecordFields{"2", "b"}));
}

TEST(StoreRecords, DecodesCodePageAndReportsInvalidFields) {
    const StringList lines{"\"1\",\"\x82\xA0\",\"\x8E\x52\x93\x63\"", "\"2\",\"\x81\",\"ok\",\"\xFF\""};
    std::vector<std::pair<std::size_t, std::size_t>> reported;
    const TextTable table = decodeRecords(
        storedRecords(lines), [&](std::size_t record, std::size_t field) { reported.emplace_back(record, field); });
    ASSERT_EQ(table.size(), 2);
    EXPECT_EQ(table[0], (QStringList{"1", "あ", "山田"}));
    ASSERT_EQ(table[1].size(), 4);
    EXPECT_TRUE(table[1][1].contains(Replacement)) << table[1][1].toStdString();
    EXPECT_EQ(table[1][2], "ok");
    EXPECT_TRUE(table[1][3].contains(Replacement)) << table[1][3].toStdString();
    EXPECT_EQ(reported, (std::vector<std::pair<std::size_t, std::size_t>>{{2, 2}, {2, 4}}));
}

TEST(StoreRecords, EncodesToCodePageLinesWithBestFitForms) {
    const TextTable table{{"1", "あ", "山田", "～", "〜", "a\"b", "c,d", ""}, eightFields({})};
    EXPECT_EQ(encodeRecords(table),
              (StringList{"\"1\",\"\x82\xA0\",\"\x8E\x52\x93\x63\",\"\x81\x60\",\"\x81\x60\",\"a\"\"b\",\"c,d\",\"\"",
                          "\"1\",\"a\",\"b\",\"c\",\"d\",\"2025/01/02\",\"3\",\"h\""}));
}

TEST(StoreRecords, RefusesWhatTheStoreCannotHoldNamingRecordAndField) {
    const struct {
        const char* name;
        TextTable table;
        QString message;
    } cases[] = {
        {"seven_fields",
         {eightFields({}), eightFields({}).mid(0, 7)},
         "レコード2のフィールドが7個です。8個でなければなりません"},
        {"nine_fields", {eightFields({}) << "x"}, "レコード1のフィールドが9個です。8個でなければなりません"},
        {"crlf",
         {eightFields({}), eightFields({{3, "a\r\nb"}})},
         "レコード2のフィールド4に改行か NUL 文字があり、保存できません"},
        {"lone_lf", {eightFields({{0, "a\nb"}})}, "レコード1のフィールド1に改行か NUL 文字があり、保存できません"},
        {"lone_cr", {eightFields({{7, "a\r"}})}, "レコード1のフィールド8に改行か NUL 文字があり、保存できません"},
        {"nul",
         {eightFields({{1, QString("a") + QChar(u'\0')}})},
         "レコード1のフィールド2に改行か NUL 文字があり、保存できません"},
        {"hangul",
         {eightFields({}), eightFields({{4, "한글"}})},
         "レコード2のフィールド5に使用できない文字が含まれています"},
        {"emoji", {eightFields({{2, "😀"}})}, "レコード1のフィールド3に使用できない文字が含まれています"},
    };
    for (const auto& c : cases) {
        const CliError error = refusalOf([&] { encodeRecords(c.table); });
        EXPECT_EQ(error.status(), ExitStatus::BadInput) << c.name;
        EXPECT_EQ(QString::fromUtf8(error.what()), c.message) << c.name;
    }
}

} // namespace
} // namespace trenvik::cli
