/*
 * Runs the command-line tool on a small password-protected store and checks its exit status, its
 * output and what the store holds afterwards. The fixture writes the same five lines before each
 * test, four records and a blank one, so no test depends on another; within a test the runs share
 * the store, and a later run sees what an earlier one saved. Reading commands are judged by what
 * they print. Changing commands are judged by reading the stored lines back, and their refusals by
 * comparing the store's bytes with a copy taken beforehand.
 */
#include "store/RecordLine.h"
#include "tests/cli/CliHarness.h"
#include "tests/cli/QtPrint.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";

// Builds a stored line from UTF-8 text. The fields go to code page 932 before RecordLine::write
// joins them, so expected lines are compared in the store's own encoding while the source stays
// readable.
std::string Line(const std::vector<std::string>& utf8) {
    RecordFields fields;
    for (const std::string& field : utf8) {
        fields.push_back(Cp932(field));
    }
    return RecordLine::write(fields);
}

// In store order; the list shows them by DBID: A1, a1?, B2, C3, ア (the collation decides).
const StringList Stored{
    Line({"B2", "鈴木", "soft", "u2", "p2", "2025/02/01", "2", ""}),
    Line({"A1", "山田", "Soft Pro", "u1", "p1", "2025/01/01", "1", "h1"}),
    Line({"ア", "ア", "other", "u3", "p3", "2025/03/01", "3", "h3"}),
    "",
    Line({"C3", "x", "soft", "u4", "p4", "2025/04/01", "4", "h4"}),
};

class CliRecords : public ::testing::Test {
protected:
    CliRecords() {
        // The order by DBID follows the collation of the tool's locale, so this must be set before
        // the first run; the orders expected below, with ア after C3, rest on it.
        qputenv("LC_ALL", "ja_JP.UTF-8");
        h.writeStore(Stored, Password);
    }
    // Unset so that a later test in the same process does not start the tool under this locale.
    ~CliRecords() override { qunsetenv("LC_ALL"); }

    CliRun run(const std::vector<std::string>& args, const std::string& input = {}) const {
        return h.runOnStore(args, Password, input);
    }

    CliHarness h;
};

// A whole record comes in the chosen format, CSV ending in CR LF and TSV in LF, while --field
// gives the bare value and a newline. A field can be named by its key, by its position counted
// from 1 (2 is the registrant, 鈴木 for B2) or by its heading. B2 has an empty host, so its output
// is a lone newline.
TEST_F(CliRecords, ShowWritesOneRecordOrOneFieldAlone) {
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"show", "A1"}, "\"A1\",\"山田\",\"Soft Pro\",\"u1\",\"p1\",\"2025/01/01\",\"1\",\"h1\"\r\n"},
        {{"show", "ア", "--format", "tsv"}, "ア\tア\tother\tu3\tp3\t2025/03/01\t3\th3\n"},
        {{"show", "A1", "--field", "password"}, "p1\n"},
        {{"show", "B2", "--field", "2"}, "鈴木\n"},
        {{"show", "B2", "--field=ホスト名"}, "\n"},
        {{"show", "C3", "--fields", "id,count", "--format", "json"}, "[\n{\"id\":\"C3\",\"count\":\"4\"}\n]\n"},
    };
    for (const auto& c : cases) {
        const CliRun shown = run(c.args);
        EXPECT_EQ(shown.status, 0) << c.args[1] << shown.err;
        EXPECT_EQ(shown.out, c.out) << c.args[1];
    }
}

// What a script reads with jq '.[0].expiry', the same in every command that writes records.
TEST_F(CliRecords, EveryCommandWritesJsonRecordsKeyedByTheSameFieldNames) {
    const QStringList every = {"id", "registrant", "software", "user-id", "password", "expiry", "count", "host"};
    QStringList withoutPassword = every;
    // Without --fields, expiring leaves the password out, unlike export, show and find.
    withoutPassword.removeAll("password");
    const struct {
        std::vector<std::string> args;
        QStringList keys;
        // From 2024-12-01, 60 days reach 2025-01-30: A1 expires after 31 days and is inside, B2
        // after 62 and is not. Export starts with B2 because it keeps the store's order.
        QString id, expiry; // of the first record
    } cases[] = {
        {{"export"}, every, "B2", "2025/02/01"}, // in store order
        {{"show", "A1"}, every, "A1", "2025/01/01"},
        {{"find", "Soft"}, every, "A1", "2025/01/01"},
        {{"expiring", "--today", "2024-12-01", "--days", "60"}, withoutPassword, "A1", "2025/01/01"},
        {{"expiring", "--today", "2024-12-01", "--days", "60", "--fields", "expiry,id"},
         {"expiry", "id"},
         "A1",
         "2025/01/01"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--format", "json"});
        const CliRun written = run(args);
        // An assertion, because the lines below take element 0 of the parsed array, which a failed
        // run would not supply.
        ASSERT_EQ(written.status, 0) << c.args[0] << written.err;
        const QJsonObject first = QJsonDocument::fromJson(QByteArray::fromStdString(written.out)).array()[0].toObject();
        EXPECT_EQ(first["expiry"].toString(), c.expiry) << c.args[0] << ": " << written.out;
        EXPECT_EQ(first["id"].toString(), c.id) << c.args[0];
        // The number of keys together with the lookups below proves that the key set is exactly
        // the expected one. The order of keys is not tested, since QJsonObject keeps them sorted.
        EXPECT_EQ(first.keys().size(), c.keys.size()) << c.args[0];
        for (const QString& key : c.keys) {
            EXPECT_TRUE(first.contains(key)) << c.args[0] << ": " << key.toStdString();
        }
    }
}

// A search that finds nothing still ends with status 0 and prints nothing, unlike show with an
// unknown DBID, which ends with 4.
TEST_F(CliRecords, FindMatchesAsTheSearchWindowInDbidOrder) {
    const struct {
        std::vector<std::string> args;
        std::string ids;
    } cases[] = {
        {{"find", "soft"}, "B2\nC3\n"},
        {{"find", "Soft"}, "A1\n"},        // case-sensitive
        {{"find", "oft"}, "A1\nB2\nC3\n"}, // anywhere in a field
        {{"find", "1", "--field", "id"}, "A1\n"},
        {{"find", "", "--field", "host"}, "B2\n"},    // empty text, empty field
        {{"find", "A", "--field", "registrant"}, ""}, // 41 is the second byte of ア (83 41), not a character
        {{"find", "ア"}, "ア\n"},
        {{"find", "nothing"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // One field as TSV puts a bare DBID on each line, so the expected text shows both which
        // records matched and their order.
        args.insert(args.end(), {"--fields", "id", "--format", "tsv"});
        const CliRun found = run(args);
        EXPECT_EQ(found.status, 0) << c.args[1] << found.err;
        EXPECT_EQ(found.out, c.ids) << c.args[1];
    }
}

// Status 4 means the command was well formed but no record answers to it, which includes text such
// as 😀 that code page 932 cannot hold. Status 64 means the command line itself is wrong: two DBIDs
// for show, no text for find, field 9 of eight, or two fields where --field takes one.
TEST_F(CliRecords, ShowAndFindRefuseWhatNoRecordCanHold) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"show", "Z9"}, 4},
        {{"show", "😀"}, 4},
        {{"find", "😀"}, 4},
        {{"show", "A1", "B2"}, 64},
        {{"find"}, 64},
        {{"show", "A1", "--field", "9"}, 64},
        {{"find", "x", "--field", "id,host"}, 64},
    };
    for (const auto& c : cases) {
        const CliRun refused = run(c.args);
        EXPECT_EQ(refused.status, c.status) << c.args.back() << refused.err;
        EXPECT_EQ(refused.out, "");
    }
}

TEST_F(CliRecords, AddPutsRecordsWhereTheListWouldAndSavesTheListsOrder) {
    // Commas and quotes inside the values are dropped on the way in: s,o"f"t is stored as soft,
    // p,w as pw and h,5 as h5. The dates stay as typed, even 26/2/1.
    const CliRun added = run({"add", "--format", "tsv"},
                             "A0\t\"田中\"\ts,o\"f\"t\tu\tp,w\t2026/1/1\t5\th,5\nB3\tb\tc\td\te\t26/2/1\t0\tf\n");
    ASSERT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.err, "trenvik-cli: 2件のレコードを追加しました\n");
    // Saving sorts the whole table, not just the new records: A0, A1, B2, B3, C3, ア. The blank
    // line of the old store is gone.
    EXPECT_EQ(h.storeLines(Password), (StringList{
                                          Line({"A0", "田中", "soft", "u", "pw", "2026/1/1", "5", "h5"}),
                                          Stored[1],
                                          Stored[0],
                                          Line({"B3", "b", "c", "d", "e", "26/2/1", "0", "f"}),
                                          Stored[4],
                                          Stored[2],
                                      }));
}

// One bad record refuses the input: in the first case Z1 is fine, yet it is not saved because A1
// after it is taken. Records are numbered from 1 in the messages. The DBID is compared after its
// commas are dropped, so "A,1" collides with A1 and "," counts as empty, while the message quotes
// it as typed.
TEST_F(CliRecords, AddRefusesTheWholeInputForOneRecordTheEditDialogWouldRefuse) {
    const struct {
        const char* name;
        std::string csv;
        // Part of the expected message, looked up anywhere in standard error.
        const char* message;
    } cases[] = {
        {"taken", "Z1,a,b,c,d,2026/1/1,1,h\r\nA1,a,b,c,d,2026/1/1,1,h\r\n", "レコード2: DBID「A1」はすでに存在します"},
        {"taken_in_input", "Z1,a,b,c,d,2026/1/1,1,h\r\nZ1,a,b,c,d,2026/1/1,1,h\r\n", "レコード2: DBID「Z1」"},
        {"taken_once_unquoted", "\"A,1\",a,b,c,d,2026/1/1,1,h\r\n", "レコード1: DBID「A,1」はすでに存在します"},
        {"empty_id", "\"\",a,b,c,d,2026/1/1,1,h\r\n", "レコード1: DBID が空です"},
        {"id_of_commas", "\",\",a,b,c,d,2026/1/1,1,h\r\n", "レコード1: DBID が空です"},
        {"date", "Z1,a,b,c,d,2026/2/30,1,h\r\n", "レコード1: 有効期限「2026/2/30」を日付として読めません"},
        {"no_date", "Z1,a,b,c,d,,1,h\r\n", "レコード1: 有効期限「」"},
        {"count", "Z1,a,b,c,d,2026/1/1,1.5,h\r\n", "レコード1: 有効回数「1.5」を整数として読めません"},
        {"code_page", "Z1,😀,b,c,d,2026/1/1,1,h\r\n", "レコード1のフィールド2に使用できない文字"},
        {"seven_fields", "Z1,a,b,c,2026/1/1,1,h\r\n", "レコード1のフィールドが7個です"},
        {"nothing", "", "追加するレコードがありません"},
    };
    const std::string before = h.bytes(h.store());
    for (const auto& c : cases) {
        const CliRun refused = run({"add"}, c.csv);
        EXPECT_EQ(refused.status, 4) << c.name << refused.err;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << c.name << ": " << refused.err;
        EXPECT_EQ(h.bytes(h.store()), before) << c.name;
    }
}

TEST_F(CliRecords, AddTakesEachFormatAndMakesAMissingStore) {
    // As 1.1.0 wrote records, and as this version does.
    const std::string json = R"([["Z1","a","b","c","d","2026/1/1","1","h"],)"
                             R"({"host":"h","id":"Z2","registrant":"a","software":"b","user-id":"c","password":"d",)"
                             R"("expiry":"2026/1/2","count":"2"}])";
    // Z1 is an array, read by position, and Z2 an object, read by key. Z2 lists its host first and
    // must still be stored in field order.
    h.writeFile(h.folder() / "new.json", json);
    const CliRun fromFile = run({"add", "--format", "json", "--from", (h.folder() / "new.json").string()});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    const StringList lines = h.storeLines(Password);
    // Four old records without the blank line, and two new ones. An assertion, because the indexes
    // below need them.
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines[3], Line({"Z1", "a", "b", "c", "d", "2026/1/1", "1", "h"})) << "after C3, before ア";
    EXPECT_EQ(lines[4], Line({"Z2", "a", "b", "c", "d", "2026/1/2", "2", "h"}));

    // With the store gone, the next add has nothing to open and must create one under the password
    // it is given.
    std::filesystem::remove(h.store());
    const CliRun created =
        run({"add", "--format", "lines"}, "\"N1\",\"a\",\"b\",\"c\",\"d\",\"2026/1/1\",\"1\",\"h\"\r\n");
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(h.storeLines(Password), StringList{"\"N1\",\"a\",\"b\",\"c\",\"d\",\"2026/1/1\",\"1\",\"h\""});
}

// Each step works on what the one before left: first A1 and C3 remain, then C3 alone, which the
// refusals below rely on.
TEST_F(CliRecords, RemoveTakesOutEveryNamedRecordOrNothing) {
    const CliRun removed = run({"remove", "B2", "ア"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.err, "trenvik-cli: 2件のレコードを削除しました\n");
    EXPECT_EQ(h.storeLines(Password), (StringList{Stored[1], Stored[4]}));

    const CliRun twice = run({"remove", "A1", "A1"});
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_EQ(twice.err, "trenvik-cli: 1件のレコードを削除しました\n") << "a DBID named twice goes once";
    EXPECT_EQ(h.storeLines(Password), (StringList{Stored[4]}));

    // Taken only now, when C3 is the last record. Z9 does not exist, so naming it together with C3
    // must not remove C3 either.
    const std::string before = h.bytes(h.store());
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"remove", "C3", "Z9"}, 4},
        {{"remove", "C3"}, 4}, // nothing would be left, and an empty table is not saved
        {{"remove"}, 64},
    };
    for (const auto& c : cases) {
        const CliRun refused = run(c.args);
        EXPECT_EQ(refused.status, c.status) << c.args.back() << refused.err;
        EXPECT_EQ(h.bytes(h.store()), before) << c.args.back();
    }
}

} // namespace
} // namespace trenvik::cli::test
