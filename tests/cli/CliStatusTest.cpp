/*
 * Pins down the exit status and message of the tool for a table of situations, then tests single
 * commands more closely. Each table case prepares a store, or something broken in its place, runs
 * one command and requires the store to be unchanged afterwards. The statuses group the causes: 1
 * for passwords, 2 for a missing store, 3 for files that cannot be read or written, 4 for data
 * that cannot be saved and 64 for a wrong command line. The later tests cover warnings about odd
 * records, changing the password, importing, help and password strength.
 */
#include "core/PasswordStrength.h"
#include "store/StoreFile.h"
#include "tests/cli/CliHarness.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";
// Mixes Japanese with a space, so the line must be taken whole and not cut at the space.
const std::string NewPassword = "あたらしい pass";
// The second record holds あ as the raw code page 932 bytes 82 A0, since the store does not use
// UTF-8.
const StringList Lines{"\"1\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"",
                       "\"2\",\"\x82\xA0\",\"\",\"\",\"\",\"\",\"\",\"\""};
// The expiry is e, which is no date: import takes such a record, while add would refuse it.
const std::string EightFieldsCsv = "\"9\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"\r\n";

// What stands at the store's path when the command starts.
enum class Setup { NoStore, Store, ShortFile, DamagedBzip2, Folder, EmptyTable };

// Puts the chosen state in place. Store can be prepared repeatedly on one harness, which the
// password strength test uses to return to the old password.
void Prepare(const CliHarness& h, Setup setup) {
    switch (setup) {
    case Setup::NoStore:
        break;
    case Setup::Store:
        h.writeStore(Lines, Password);
        break;
    case Setup::ShortFile:
        h.writeFile(h.store(), std::string(127, 'x'));
        break;
    case Setup::DamagedBzip2:
        // The password fits but the content is not bzip2 data, so the failure comes from unpacking
        // and ends with 3, not with 1 as a wrong password would.
        h.writeStoreWithPayload("this is not bzip2 data", Password);
        break;
    case Setup::Folder:
        std::filesystem::create_directory(h.store());
        break;
    case Setup::EmptyTable:
        h.writeStoreText("", Password);
        break;
    }
}

// "{store}" and "{folder}" in an argument stand for the harness's paths.
std::vector<std::string> Expand(const CliHarness& h, std::vector<std::string> args) {
    // Works on a copy of the arguments. The paths are filled in at run time because the table of
    // cases is built before any harness, and so its folder, exists.
    for (std::string& arg : args) {
        for (const auto& [name, value] : {std::pair{std::string("{store}"), h.storeArg()},
                                          std::pair{std::string("{folder}"), h.folder().string()}}) {
            // Replaces the first occurrence of each name, and the rest of the argument stays:
            // {folder}/none.csv becomes a path inside the harness's folder.
            if (const std::size_t at = arg.find(name); at != std::string::npos) {
                arg.replace(at, name.size(), value);
            }
        }
    }
    return args;
}

struct StatusCase {
    // Ends up in the test's name, so it must be unique and hold nothing but letters, digits and
    // underscores.
    const char* name;
    Setup setup;
    std::vector<std::string> args;
    std::string input;
    int status;
    // Part of the expected standard error. An empty text matches whatever was written.
    const char* err;
};

// Passwords are compared exactly, so a trailing space or katakana for hiragana is wrong. The limit
// is 255 bytes, hence the case with 256. The missing-store cases give no password and still end
// with 2, so the store is looked for before the password is judged. Passwords holding NUL are
// built with an explicit length, because a plain literal would end at the NUL.
const StatusCase StatusCases[] = {
    {"check_counts", Setup::Store, {"check", "{store}", "--password-stdin"}, Password + "\n", 0, ""},
    {"check_wrong_password",
     Setup::Store,
     {"check", "{store}", "--password-stdin"},
     "ひみつ \n",
     1,
     "パスワードが違います"},
    {"export_wrong_password",
     Setup::Store,
     {"export", "{store}", "--password-stdin"},
     "ヒミツ\n",
     1,
     "パスワードが違います"},
    {"import_wrong_password",
     Setup::Store,
     {"import", "{store}", "--password-stdin"},
     "x\n" + EightFieldsCsv,
     1,
     "パスワードが違います"},
    {"passwd_wrong_password",
     Setup::Store,
     {"passwd", "{store}", "--password-stdin"},
     "x\n" + NewPassword + "\n",
     1,
     "パスワードが違います"},
    {"password_missing",
     Setup::Store,
     {"check", "{store}", "--password-stdin"},
     "",
     1,
     "パスワードが入力されていません"},
    {"password_empty",
     Setup::Store,
     {"export", "{store}", "--password-stdin"},
     "\n",
     1,
     "パスワードが入力されていません"},
    {"password_too_long",
     Setup::Store,
     {"check", "{store}", "--password-stdin"},
     std::string(256, 'a') + "\n",
     1,
     "パスワードが長すぎます"},
    {"password_unmappable", Setup::Store, {"check", "{store}", "--password-stdin"}, "한\n", 1, "使用できない文字"},
    {"new_password_empty",
     Setup::Store,
     {"passwd", "{store}", "--password-stdin"},
     Password + "\n\n",
     1,
     "パスワードが入力されていません"},
    {"new_password_holding_nul",
     Setup::Store,
     {"passwd", "{store}", "--password-stdin"},
     Password + "\n" + std::string("a\0b\n", 4),
     1,
     "パスワードに使用できない文字が含まれています"},
    {"new_password_holding_cr",
     Setup::Store,
     {"passwd", "{store}", "--password-stdin"},
     Password + "\na\rb\n",
     1,
     "パスワードに使用できない文字が含まれています"},
    {"new_store_password_holding_nul",
     Setup::NoStore,
     {"import", "{store}", "--password-stdin"},
     std::string("a\0b\n", 4) + EightFieldsCsv,
     1,
     "パスワードに使用できない文字が含まれています"},
    {"new_password_line_of_a_megabyte",
     Setup::Store,
     {"passwd", "{store}", "--password-stdin"},
     Password + "\n" + std::string(1 << 20, 'a') + "\n",
     1,
     "パスワードが長すぎます"},
    {"check_no_store",
     Setup::NoStore,
     {"check", "{store}", "--password-stdin"},
     "",
     2,
     "\" がありません。trenvik-cli import で作成してください"},
    {"export_no_store",
     Setup::NoStore,
     {"export", "{store}", "--password-stdin"},
     "",
     2,
     "\" がありません。trenvik-cli import で作成してください"},
    {"passwd_no_store",
     Setup::NoStore,
     {"passwd", "{store}", "--password-stdin"},
     "",
     2,
     "\" がありません。trenvik-cli import で作成してください"},
    {"short_file",
     Setup::ShortFile,
     {"check", "{store}", "--password-stdin"},
     Password + "\n",
     3,
     "ストリームからの読み込みエラー"},
    {"damaged_bzip2",
     Setup::DamagedBzip2,
     {"export", "{store}", "--password-stdin"},
     Password + "\n",
     3,
     "BZ_DATA_ERROR_MAGIC"},
    {"store_is_a_folder", Setup::Folder, {"check", "{store}", "--password-stdin"}, Password + "\n", 3, "Activation.db"},
    {"import_into_missing_folder",
     Setup::NoStore,
     {"import", "{folder}/none/Activation.db", "--password-stdin"},
     Password + "\n" + EightFieldsCsv,
     3,
     "Activation.db"},
    {"import_from_missing_file",
     Setup::Store,
     {"import", "{store}", "--password-stdin", "--from", "{folder}/none.csv"},
     Password + "\n",
     3,
     "入力ファイルを読み込めません"},
    {"import_from_a_folder",
     Setup::Store,
     {"import", "{store}", "--password-stdin", "--from", "{folder}"},
     Password + "\n",
     3,
     "入力ファイルを読み込めません"},
    {"passwd_of_empty_table",
     Setup::EmptyTable,
     {"passwd", "{store}", "--password-stdin"},
     Password + "\n" + NewPassword + "\n",
     4,
     "パスワードの変更が失敗しました"},
    {"no_arguments", Setup::NoStore, {}, "", 64, "コマンドを指定してください"},
    {"unknown_option", Setup::Store, {"check", "{store}", "--verbose"}, "", 64, "--verbose"},
    {"no_terminal_without_password_stdin", Setup::Store, {"check", "{store}"}, Password + "\n", 64, "--password-stdin"},
};

// Lets GoogleTest name a failing case instead of dumping the struct's bytes.
void PrintTo(const StatusCase& c, std::ostream* out) {
    *out << c.name;
}

class CliStatus : public ::testing::TestWithParam<StatusCase> {};

// Even the successful check must leave the store's bytes alone, so the comparison holds for the
// whole table.
TEST_P(CliStatus, EndsWithItsStatusAndMessageLeavingTheStoreAlone) {
    const StatusCase& c = GetParam();
    const CliHarness h;
    Prepare(h, c.setup);
    // False for a folder as well as for nothing at all, so bytes are read only where there is a
    // file.
    const bool hadFile = std::filesystem::is_regular_file(h.store());
    const std::string before = hadFile ? h.bytes(h.store()) : std::string();

    const CliRun run = h.run(Expand(h, c.args), c.input);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    // Also catches a failed import that leaves a new store behind. It has to hold before the bytes
    // are read again below.
    ASSERT_EQ(std::filesystem::is_regular_file(h.store()), hadFile);
    if (hadFile) {
        EXPECT_EQ(h.bytes(h.store()), before);
    }
    // A script that reads standard output must not find partial data there after a failure.
    if (c.status != 0) {
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Every, CliStatus, ::testing::ValuesIn(StatusCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// /dev/zero never ends its line: a reader that held the whole line would never come back.
TEST(CliPassword, RefusesAnEndlessPasswordLineWithoutReadingToItsEnd) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    const std::string before = h.bytes(h.store());
    // Import with a path that does not exist reads the password for a new store, a different case
    // from opening an existing one.
    const std::filesystem::path newStore = h.folder() / "new.db";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check", h.storeArg(), "--password-stdin"},
                                                 {"passwd", h.storeArg(), "--password-stdin"},
                                                 {"import", newStore.string(), "--password-stdin"}}) {
        // Standard input is the device itself, so the run ends only if the tool stops reading once
        // the line is too long.
        const CliRun run = h.runReading(args, "/dev/zero");
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("パスワードが長すぎます（255バイトまで）"), std::string::npos) << args[0] << run.err;
    }
    EXPECT_EQ(h.bytes(h.store()), before);
    EXPECT_FALSE(std::filesystem::exists(newStore));
}

TEST(CliCheck, CountsRecordsAndWarnsOfOddLines) {
    const CliHarness h;
    h.writeStore({Lines[0], "", "\"2\",\"short\"", "\"3\",\"\x81\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\""}, Password);
    const CliRun run = h.run({"check", h.storeArg(), "--password-stdin"}, Password + "\n");
    // Odd records are warnings, not errors: the status stays 0 and the count is still printed.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "レコード数: 3\n");
    EXPECT_NE(run.err.find("レコード2（3行目）のフィールドが2個です"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("レコード3（4行目）のフィールド2はコードページ932として正しくありません"), std::string::npos)
        << run.err;
}

// A field's bytes end at a quote or a comma, which no double-byte character holds: a lead byte
// there is damage wherever in the line it lies, and a pair only where it stands whole in a field.
TEST(CliCheck, WarnsOfEachFieldNotCodePage932WhereverItsBytesLie) {
    const CliHarness h;
    h.writeStore(
        {
            "\"1\",\"a\x83\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"",           // a lead byte before the closing quote
            "2,a\x83,b,c,d,e,f,g",                                           // before the comma of an unquoted field
            "\"3\",\"a\x83\"\"\x41\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"",   // before a doubled quote
            "\"4\",\"a\x83\",,,\"\x41\",\"c\",\"d\",\"e\",\"f\",\"g\"",      // commas between it and a trail byte
            "\"5\",\"a\"\x83\x41,\"c\",\"d\",\"e\",\"f\",\"g\"",             // a whole pair after a closing quote
            "\"6\",\"\x83\x41\x83\",\"b\",\"c\",\"d\",\"e\",\"f\",\"\x80\"", // two fields of one record
            "\"7\",\"0123456789\x83\x41\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\x83\"", // the last byte of the line
        },
        Password);
    const CliRun run = h.run({"check", h.storeArg(), "--password-stdin"}, Password + "\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "レコード数: 7\n");
    // Uses one number for both record and line, which works because the lines above include no
    // blank one.
    const auto warning = [](int record, int field) {
        return "trenvik-cli: 警告: レコード" + std::to_string(record) + "（" + std::to_string(record) +
               "行目）のフィールド" + std::to_string(field) + "はコードページ932として正しくありません\n";
    };
    // Comparing the whole text also proves what is absent: record 5, whose pair is complete, draws
    // no warning. Record 6 draws two, for its second and eighth fields, in field order.
    EXPECT_EQ(run.err, warning(1, 2) + warning(2, 2) + warning(3, 2) + warning(4, 2) + warning(6, 2) + warning(6, 8) +
                           warning(7, 8));
}

TEST(CliPasswd, ChangesOnlyThePasswordKeepingEveryLine) {
    const CliHarness h;
    // A blank line, unquoted fields and a lone lead byte: lines that a pass through parsing and
    // writing might tidy up. Changing the password must keep them as they are.
    h.writeStore({Lines[0], "", "x,,y", "\"\x81\""}, Password);
    const StringList before = h.storeLines(Password);
    const CliRun run = h.run({"passwd", h.storeArg(), "--password-stdin"}, Password + "\n" + NewPassword + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("パスワードの変更が完了しました"), std::string::npos) << run.err;
    // The old password must stop working, not merely be joined by the new one.
    EXPECT_FALSE(h.opensWith(Password));
    EXPECT_EQ(h.storeLines(NewPassword), before);
}

// No store is written first, so the password given becomes that of the new store instead of being
// checked against one.
TEST(CliImport, CreatesANewStoreUnderThePasswordGiven) {
    const CliHarness h;
    h.writeFile(h.folder() / "in.csv", EightFieldsCsv);
    const CliRun run = h.run({"import", h.storeArg(), "--password-stdin", "--from", (h.folder() / "in.csv").string()},
                             NewPassword + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(h.storeLines(NewPassword), StringList{"\"9\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\""});
}

// An earlier trenvik-cli took NUL in a new password: such a store still opens, and can be given a usable one.
TEST(CliPasswd, OpensAStoreWhosePasswordHoldsNulAndGivesItANewOne) {
    // The length is given because the literal holds a NUL, at which the string would otherwise
    // end.
    const std::string oldPassword("a\0b", 3);
    const CliHarness h;
    h.writeStore(Lines, oldPassword);
    // The NUL is accepted here because it is in the current password; the cases above refuse it in
    // a new one.
    const CliRun run = h.run({"passwd", h.storeArg(), "--password-stdin"}, oldPassword + "\n" + NewPassword + "\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(h.storeLines(NewPassword), Lines);
}

TEST(CliImport, TakesAStoreNamedLikeAnOptionAfterDoubleDash) {
    const CliHarness h;
    // After -- an argument is no longer taken for an option. The path is relative, and the store
    // is looked for below in the harness's folder.
    const CliRun run = h.run({"import", "--password-stdin", "--", "--odd.db"}, Password + "\n" + EightFieldsCsv);
    EXPECT_EQ(run.status, 0) << run.err;
    // The harness reads the store at its usual path, so this one is loaded directly, with the
    // password already in code page 932.
    const trenvik::test::LoadedTable loaded = trenvik::test::LoadStore(h.folder() / "--odd.db", Cp932(Password));
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, StringList{"\"9\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\""});
}

// The imported record stands alone afterwards: import replaces the old table and does not add to
// it.
TEST(CliImport, ReplacesTheTableOfAStoreItsPasswordOpens) {
    const CliHarness h;
    h.writeStore(Lines, Password);
    const CliRun run = h.run({"import", h.storeArg(), "--password-stdin"}, Password + "\n" + EightFieldsCsv);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(h.storeLines(Password), StringList{"\"9\",\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\""});
}

TEST(CliHelp, ShowsUsageForTheToolAndEachCommand) {
    const CliHarness h;
    // Asking for help wins over the rest of the command line, so passwd x --help succeeds although
    // there is no store named x.
    const std::vector<std::vector<std::string>> cases{
        {"--help"}, {"-h"}, {"check", "--help"}, {"export", "-h"}, {"import", "--help"}, {"passwd", "x", "--help"}};
    for (const auto& args : cases) {
        const CliRun run = h.run(args);
        EXPECT_EQ(run.status, 0) << args[0];
        // With a command the usage starts with its name; for --help or -h alone just the tool's
        // name is expected.
        EXPECT_TRUE(run.out.starts_with("使い方: trenvik-cli " + (args.size() > 1 ? args[0] : std::string())))
            << run.out;
    }
    const CliRun version = h.run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "trenvik-cli " TRENVIK_VERSION "\nCopyright (c) 2026 The Trenvik authors\n"
                           "MIT License: free to use, change and pass on, without warranty.\n");
}

// A new password's strength goes to standard error, as the windows show it; nothing is asked.
TEST(CliPassword, PasswdTellsHowLongTheNewPasswordHolds) {
    const CliHarness h;
    Prepare(h, Setup::Store);
    // One common word and one mixed password, so that the text is checked for more than one input.
    for (const std::string& next : {std::string("password"), NewPassword}) {
        std::string input = Password + "\n";
        input += next + "\n";
        const CliRun run = h.run({"passwd", h.store().string(), "--password-stdin"}, input);
        EXPECT_EQ(run.status, 0) << run.err;
        // Computed with the program's own functions, so the test follows their wording and checks
        // only that passwd reports it for the new password.
        const QString expected = StrengthText(SecondsToFind(QString::fromStdString(next)));
        EXPECT_NE(run.err.find(expected.toStdString()), std::string::npos) << run.err;
        // Makes sure that the reported password is the one now in force. An assertion, as the next
        // round would mean little otherwise.
        ASSERT_EQ(h.run({"check", h.store().string(), "--password-stdin"}, next + "\n").status, 0);
        Prepare(h, Setup::Store); // under Password again
    }
}

} // namespace
} // namespace trenvik::cli::test
