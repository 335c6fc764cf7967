/*
 * Drives export and import of trenvik-cli through CliHarness in the formats csv, tsv, json and
 * lines. The first three are UTF-8 text, while lines carries the store's own code page 932 bytes.
 * Tests write a store, run a command with the password as the first line of standard input, then
 * compare the output with literal text or the store file with its earlier bytes. The refusal table
 * is run twice, once over an existing store that must keep its bytes and once where no store may
 * appear.
 */
#include "store/RecordLine.h"
#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

// Not ASCII, so the password line on standard input is exercised with multi-byte characters too.
const std::string Password = "ひみつ";

// Records as UTF-8 text; the store holds their code page form.
const std::vector<std::vector<std::string>> Records{
    {"A001", "山田 太郎", "Trenvik, Pro", "user\"1\"", "pa,ss\"word", "2025/03/31", "10", "host-01"},
    {"B002", "鈴木～花子", "ソフト「表」", "", "ｱｲｳ①", "2024/1/5", "-5", "ＰＣ＼名"},
    {"", "", "", "", "", "", "", ""},
};

// Converts field by field to code page 932 and lets RecordLine::write do the quoting afterwards. A
// field a,"b" thus stands in the line as "a,""b""", with the comma protected and the inner quotes
// doubled.
StringList StoreLinesOf(const std::vector<std::vector<std::string>>& records) {
    StringList lines;
    for (const auto& record : records) {
        RecordFields fields;
        for (const std::string& field : record) {
            fields.push_back(Cp932(field));
        }
        lines.push_back(RecordLine::write(fields));
    }
    return lines;
}

class CliRoundTrip : public ::testing::TestWithParam<const char*> {};

// Comparing whole files works because the same lines saved under the same password give the same
// bytes, so both harnesses must use Password. The record of eight empty fields has to survive as a
// record: in tsv it is a line of nothing but seven tabs, which import must not drop as blank.
TEST_P(CliRoundTrip, ImportOfAnExportGivesTheSameStore) {
    const CliHarness original;
    original.writeStore(StoreLinesOf(Records), Password);
    const CliRun exported =
        original.run({"export", original.storeArg(), "--format", GetParam(), "--password-stdin"}, Password + "\n");
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.err, "");

    const CliHarness copy;
    // The exported text follows directly after the password's line feed; import takes the rest of
    // standard input as records.
    const CliRun imported = copy.run({"import", copy.storeArg(), "--format", GetParam(), "--password-stdin"},
                                     Password + "\n" + exported.out);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(copy.bytes(copy.store()), original.bytes(original.store()));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, CliRoundTrip, ::testing::Values("csv", "tsv", "json", "lines"));

TEST(CliExport, WritesEachFormat) {
    const CliHarness h;
    h.writeStore(StoreLinesOf({{"1", "山田", "a,\"b\"", "", "x", "2025/01/02", "3", "h"}}), Password);
    // In csv all fields are quoted, inner quotes are doubled and lines end in CRLF. In tsv quotes
    // are plain characters, so the empty fourth field shows as two tabs in a row, and lines end in
    // LF. The lines case differs from csv just in the name, whose code page 932 bytes are 8E 52 93
    // 63.
    const struct {
        const char* format;
        std::string out;
    } cases[] = {
        {"csv", "\"1\",\"山田\",\"a,\"\"b\"\"\",\"\",\"x\",\"2025/01/02\",\"3\",\"h\"\r\n"},
        {"tsv", "1\t山田\ta,\"b\"\t\tx\t2025/01/02\t3\th\n"},
        {"json",
         "[\n{\"id\":\"1\",\"registrant\":\"山田\",\"software\":\"a,\\\"b\\\"\",\"user-id\":\"\",\"password\":\"x\","
         "\"expiry\":\"2025/01/02\",\"count\":\"3\",\"host\":\"h\"}\n]\n"},
        {"lines", "\"1\",\"\x8E\x52\x93\x63\",\"a,\"\"b\"\"\",\"\",\"x\",\"2025/01/02\",\"3\",\"h\"\r\n"},
    };
    for (const auto& c : cases) {
        const CliRun run =
            h.run({"export", h.storeArg(), "--password-stdin", "--format=" + std::string(c.format)}, Password + "\n");
        EXPECT_EQ(run.status, 0) << c.format << run.err;
        EXPECT_EQ(run.out, c.out) << c.format;
    }
    EXPECT_EQ(h.run({"export", h.storeArg(), "--password-stdin"}, Password + "\n").out, cases[0].out)
        << "csv is the default";
}

// A text copy of such a field could only hold it changed, and import would not take it back.
TEST(CliExport, FieldsChooseWhatIsWrittenAndInWhichOrderCrlfEndsTsvAndJsonLines) {
    // The second record has two fields only. A chosen field it lacks is written empty, so password
    // and host in tsv give a lone tab, whereas without --fields the row keeps its two fields.
    const CliHarness h;
    h.writeStore({RecordLine::write({"1", Cp932("山田"), "s", "u", "pw", "2025/01/02", "3", "h"}),
                  RecordLine::write({"2", "short"})},
                 Password);
    // Fields can be chosen by number, counted from 1, or by name, and come out in the order given:
    // 2,1 puts the registrant before the id. --crlf changes the line ends inside the json array as
    // well as after it.
    const struct {
        std::vector<std::string> options;
        std::string out;
    } cases[] = {
        {{"--fields", "2,1"}, "\"山田\",\"1\"\r\n\"short\",\"2\"\r\n"},
        {{"--fields", "パスワード,host", "--format", "tsv", "--crlf"}, "pw\th\r\n\t\r\n"},
        {{"--fields", "Pass", "--format", "json", "--crlf"},
         "[\r\n{\"password\":\"pw\"},\r\n{\"password\":\"\"}\r\n]\r\n"},
        {{"--fields", "id,registrant", "--format", "lines"}, "\"1\",\"\x8E\x52\x93\x63\"\r\n\"2\",\"short\"\r\n"},
        {{"--format", "lines"}, h.storeLines(Password)[0] + "\r\n\"2\",\"short\"\r\n"},
        {{"--format", "csv", "--crlf"},
         "\"1\",\"山田\",\"s\",\"u\",\"pw\",\"2025/01/02\",\"3\",\"h\"\r\n\"2\",\"short\"\r\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"export", h.storeArg(), "--password-stdin"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = h.run(args, Password + "\n");
        // Every case has at least two options, so options[1], the value of the first one, can
        // label a failure.
        EXPECT_EQ(run.status, 0) << c.options[1] << run.err;
        EXPECT_EQ(run.out, c.out) << c.options[1];
    }
}

// The bad field is the third in the store but the first in the requested output. The message must
// say 3, the number by which a user finds it in the record.
TEST(CliExport, NamesAFieldItCannotWriteByItsNumberInTheStore) {
    const CliHarness h;
    h.writeStore({RecordLine::write({"1", "ok", "bad\x80", "u", "p", "d", "c", "h"})}, Password);
    const CliRun run = h.run({"export", h.storeArg(), "--password-stdin", "--fields", "software,id"}, Password + "\n");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("レコード1のフィールド3"), std::string::npos) << run.err;
}

TEST(CliExport, RefusesAsTextAFieldThatIsNotCodePage932ButLinesKeepsItsBytes) {
    const CliHarness h;
    // The byte 81 begins a two-byte character that has no second byte. The closing quote after it
    // must still end the field, or the message could not name field 3.
    const char* const text = "\"1\",\"a\"\r\n\"2\",\"b\",\"\x81\",\"c\"\r\n";
    h.writeStoreText(text, Password);
    for (const char* format : {"csv", "tsv", "json"}) {
        const CliRun run = h.run({"export", h.storeArg(), "--format", format, "--password-stdin"}, Password + "\n");
        EXPECT_EQ(run.status, 4) << format;
        // The first record could be written, yet nothing is: one bad field stops the export before
        // any output, so a redirected file never holds half a store.
        EXPECT_EQ(run.out, "") << format;
        EXPECT_NE(run.err.find("レコード2のフィールド3はコードページ932として正しくない"), std::string::npos)
            << format << run.err;
        EXPECT_NE(run.err.find("--format lines"), std::string::npos) << format << run.err;
    }
    const CliRun lines = h.run({"export", h.storeArg(), "--format", "lines", "--password-stdin"}, Password + "\n");
    EXPECT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(lines.out, text);
}

// A raw tab would split the field in two, giving nine columns where import expects eight. Quotes
// protect it in csv, and json writes it as the escape \t.
TEST(CliExport, RefusesTsvForAFieldHoldingATabButCsvAndJsonKeepIt) {
    const CliHarness h;
    h.writeStore(StoreLinesOf({{"1", "a\tb", "", "", "", "", "", ""}}), Password);
    const CliRun tsv = h.run({"export", h.storeArg(), "--format", "tsv", "--password-stdin"}, Password + "\n");
    EXPECT_EQ(tsv.status, 4);
    EXPECT_EQ(tsv.out, "");
    EXPECT_NE(tsv.err.find("レコード1のフィールド2"), std::string::npos) << tsv.err;
    for (const auto& [format, field] : {std::pair{"csv", "\"a\tb\""}, std::pair{"json", "\"a\\tb\""}}) {
        const CliRun run = h.run({"export", h.storeArg(), "--format", format, "--password-stdin"}, Password + "\n");
        EXPECT_EQ(run.status, 0) << format;
        EXPECT_NE(run.out.find(field), std::string::npos) << format << run.out;
    }
}

// Lines keep rows of any length and bytes of any kind, as the store holds them.
const char* const OddStoreText = "\"1\",\"short\"\r\n"
                                 "\"2\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"extra\",\"more\"\r\n"
                                 "\r\n"
                                 "3,,unquoted,\r\n"
                                 "\"4\",\"\x81\",\"\xFF\x82\xA0\"\r\n";

TEST(CliLines, ImportOfExportedLinesIsByteIdenticalUnderTheSamePassword) {
    const CliHarness h;
    h.writeStoreText(OddStoreText, Password);
    // Read before the import, which writes to this same store.
    const std::string original = h.bytes(h.store());
    const CliRun exported = h.run({"export", h.storeArg(), "--format", "lines", "--password-stdin"}, Password + "\n");
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, OddStoreText);

    const CliRun imported =
        h.run({"import", h.storeArg(), "--format", "lines", "--password-stdin"}, Password + "\n" + exported.out);
    // Has to succeed before the bytes are compared, since a refused import would leave them equal
    // as well.
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(h.bytes(h.store()), original);
}

// The store text mixes LF, CR and a last line without an end. All three count as record
// boundaries, and export closes each record with CRLF, the last one included.
TEST(CliLines, ExportWritesCrLfWhateverLineEndsTheStoreUses) {
    const CliHarness h;
    h.writeStoreText("\"1\"\n\"2\"\r\"3\"", Password);
    const CliRun run = h.run({"export", h.storeArg(), "--format", "lines", "--password-stdin"}, Password + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "\"1\"\r\n\"2\"\r\n\"3\"\r\n");
}

struct Refusal {
    const char* name;
    const char* format;
    // A std::string rather than a pointer, because one case contains a NUL byte and must give its
    // length: 5 bytes for the first line and 6 for the second make 11.
    std::string input;
    // A part of the expected message, searched for in standard error, so the surrounding words may
    // vary.
    const char* message;
};

// Each entry pins down where the fault is reported. The character 한 does not exist in code page
// 932 and sits in record 2, field 4, after a record that is fine. In the json escape case
// character 9 is the backslash, counting from 1 and including both opening brackets. The bytes 82
// A0 are a valid character in code page 932 but not UTF-8, so csv input must refuse them.
const Refusal Refusals[] = {
    {"unmappable_character", "csv",
     "\"1\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"\r\n\"2\",\"a\",\"b\",\"한\",\"d\",\"e\",\"f\",\"g\"\r\n",
     "レコード2のフィールド4に使用できない文字が含まれています"},
    {"seven_fields_csv", "csv", "1,a,b,c,d,e,f\r\n", "レコード1のフィールドが7個です"},
    {"nine_fields_json", "json", "[[\"1\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\"]]",
     "レコード1のフィールドが9個です"},
    {"seven_fields_tsv", "tsv", "1\ta\tb\tc\td\te\tf\r\n", "レコード1のフィールドが7個です"},
    {"line_break_in_csv_field", "csv", "\"1\",\"a\r\nb\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"\r\n",
     "レコード1のフィールド2に改行"},
    {"unterminated_quote", "csv", "\"1\",\"a\r\n", "引用符が閉じられていません"},
    {"malformed_json", "json", "[[\"1\"]", "JSON: 読み取れません"},
    {"invalid_json_escape", "json", "[[\"1\",\"a\\qb\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"]]",
     "1行目、9文字目）: 正しくないエスケープ \\q"},
    {"not_utf8", "csv", "\"1\",\"\x82\xA0\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"\r\n", "UTF-8"},
    {"nul_in_lines", "lines", std::string("\"1\"\r\n\"2\0\"\r\n", 11), "NUL"},
    {"no_records", "csv", "", "レコードが1件もないため保存しませんでした"},
    {"no_lines", "lines", "", "レコードが1件もないため保存しませんでした"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Failures then show the case's name instead of a dump of the struct.
void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.name;
}

class CliImportRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(CliImportRefusal, LeavesTheExistingStoreByteIdentical) {
    const Refusal& c = GetParam();
    const CliHarness h;
    h.writeStore(StoreLinesOf(Records), Password);
    // Taken after writeStore and before the run; equal bytes afterwards prove that the refusal
    // came before any write to the store.
    const std::string before = h.bytes(h.store());
    const CliRun run =
        h.run({"import", h.storeArg(), "--format", c.format, "--password-stdin"}, Password + "\n" + c.input);
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(h.bytes(h.store()), before);
}

// No store is written first, so a file at h.store() afterwards could only come from the refused
// import.
TEST_P(CliImportRefusal, CreatesNoStore) {
    const Refusal& c = GetParam();
    const CliHarness h;
    const CliRun run =
        h.run({"import", h.storeArg(), "--format", c.format, "--password-stdin"}, Password + "\n" + c.input);
    EXPECT_EQ(run.status, 4);
    EXPECT_FALSE(std::filesystem::exists(h.store()));
}

// The names become part of the test names, where GoogleTest allows only letters, digits and
// underscores and wants no duplicates; new entries in Refusals must keep to that.
INSTANTIATE_TEST_SUITE_P(BadInput, CliImportRefusal, ::testing::ValuesIn(Refusals),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace trenvik::cli::test
