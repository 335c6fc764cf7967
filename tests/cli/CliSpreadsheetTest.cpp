/*
 * Checks how records travel to and from spreadsheets: heading lines, the byte order mark and the
 * choice between UTF-8 and code page 932. The fixture stores two records picked to be awkward,
 * with bytes that a conversion to text would merge and with a comma and a quote inside values.
 * Tests compare exported bytes, feed them back through import and read the store again, so a loss
 * in either direction shows.
 */
#include "store/RecordLine.h"
#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";
// ED 40 and FA 5C are both 纊 (NEC's and IBM's codes): text turns them into one, bytes keep them apart.
const StringList Lines{RecordLine::write({"1", Cp932("山田"), "\xED\x40", "\xFA\x5C", "p", "2025/1/1", "1", "h"}),
                       RecordLine::write({"2", "a,b", "c\"d", "", "p", "2025/1/2", "2", "h"})};
// The eight headings in field order, unquoted, as a user might type them; import and add must
// recognise them in this form as well.
const std::string Utf8Headings = "DBID,登録者名,ソフト名,ユーザーID,パスワード,有効期限,有効回数,ホスト名";

class CliSpreadsheet : public ::testing::Test {
protected:
    CliSpreadsheet() { h.writeStore(Lines, Password); }

    CliRun run(const std::vector<std::string>& args, const std::string& input = {}) const {
        return h.runOnStore(args, Password, input);
    }

    CliHarness h;
};

// The headings follow the format and the fields chosen: quoted in CSV, bare in TSV, and just the
// second one for --fields 2. The last case has no heading and shows the byte order mark standing
// ahead of the JSON.
TEST_F(CliSpreadsheet, HeaderWritesTheListsHeadingsOfTheFieldsWritten) {
    const struct {
        std::vector<std::string> options;
        std::string first;
    } cases[] = {
        {{"--header"},
         "\"DBID\",\"登録者名\",\"ソフト名\",\"ユーザーID\",\"パスワード\",\"有効期限\",\"有効回数\",\"ホスト名\"\r\n"},
        {{"--header", "--format", "tsv", "--fields", "id,expiry"}, "DBID\t有効期限\n"},
        {{"--header", "--encoding", "cp932", "--fields", "2"}, "\"" + Cp932("登録者名") + "\"\r\n"},
        {{"--bom", "--format", "json"}, "\xEF\xBB\xBF[\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"export"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun exported = run(args);
        EXPECT_EQ(exported.status, 0) << c.options.back() << exported.err;
        // Compares just the beginning, since the records follow.
        EXPECT_EQ(exported.out.substr(0, c.first.size()), c.first) << c.options.back();
    }
}

TEST_F(CliSpreadsheet, Cp932WritesAndReadsTheStoredBytesExactly) {
    const CliRun csv = run({"export", "--encoding", "cp932"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    // The two codes of 纊 come out as they are stored. The quote in c"d is doubled as CSV requires,
    // and the empty field stays as a pair of quotes.
    EXPECT_EQ(csv.out, "\"1\",\"" + Cp932("山田") +
                           "\",\"\xED\x40\",\"\xFA\x5C\",\"p\",\"2025/1/1\",\"1\",\"h\"\r\n"
                           "\"2\",\"a,b\",\"c\"\"d\",\"\",\"p\",\"2025/1/2\",\"2\",\"h\"\r\n");
    for (const char* format : {"csv", "tsv"}) {
        const CliRun exported = run({"export", "--format", format, "--encoding", "cp932", "--header"});
        ASSERT_EQ(exported.status, 0) << exported.err;
        // Replaces the table with an unrelated record, so that the comparison below can pass only
        // if the import brought the records back.
        h.writeStore({"\"0\""}, Password);
        const CliRun imported = run({"import", "--format", format, "--encoding=cp932"}, exported.out);
        ASSERT_EQ(imported.status, 0) << format << imported.err;
        // The export began with a heading line. Import skips it and says so on standard error.
        EXPECT_NE(imported.err.find("見出し"), std::string::npos) << imported.err;
        EXPECT_EQ(h.storeLines(Password), Lines) << format;
    }
}

TEST_F(CliSpreadsheet, ImportAndAddSkipAHeadingLineAndReadAByteOrderMark) {
    // Its date has to be readable, because add checks dates.
    const std::string record = "3,x,y,z,p,2025/1/3,3,h\r\n";
    const CliRun added = run({"add"}, "\xEF\xBB\xBF" + Utf8Headings + "\r\n" + record);
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_NE(added.err.find("見出し"), std::string::npos) << added.err;
    // Two stored records and the added one; a heading taken for a record would make four.
    EXPECT_EQ(h.storeLines(Password).size(), 3U);

    const CliRun headingsOnly = run({"import"}, Utf8Headings + "\r\n");
    EXPECT_EQ(headingsOnly.status, 4) << "nothing left to save";
    const CliRun otherHeadings = run({"add"}, "ID,a,b,c,d,e,f,g\r\n" + record);
    ASSERT_EQ(otherHeadings.status, 4) << "a line of other words is a record, and its date does not read";
}

// Status 64 is for options that do not go together or an unknown encoding, found without looking
// at data. Status 4 is for input whose bytes do not fit the encoding: 80 is no character in code
// page 932, and 82 A0 is あ there but not valid UTF-8.
TEST_F(CliSpreadsheet, RefusesWhatTheFormatOrEncodingCannotTake) {
    const struct {
        std::vector<std::string> args;
        std::string input;
        int status;
    } cases[] = {
        {{"export", "--header", "--format", "json"}, "", 64},
        {{"export", "--encoding", "cp932", "--format", "lines"}, "", 64},
        {{"export", "--bom", "--encoding", "cp932"}, "", 64},
        {{"export", "--encoding", "latin1"}, "", 64},
        {{"import", "--encoding", "cp932"}, "\"1\",\"\x80\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n", 4},
        {{"import"}, "\"1\",\"\x82\xA0\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n", 4}, // code page bytes are not UTF-8
    };
    for (const auto& c : cases) {
        const CliRun refused = run(c.args, c.input);
        EXPECT_EQ(refused.status, c.status) << c.args.back() << refused.err;
    }
    // The refused imports carried the right password, so this shows that unreadable input does not
    // replace the table.
    EXPECT_EQ(h.storeLines(Password), Lines);
}

} // namespace
} // namespace trenvik::cli::test
