/*
 * Checks what scripts rely on when they call the tool: passwords from a file, quiet runs, help
 * texts and the rule that standard input has one explicit use. The fixture writes a store of two
 * records before each test and can make a password file with chosen permissions. Several tests
 * chain their runs, so that a later command meets the store or the password an earlier one left.
 */
#include "store/RecordLine.h"
#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

const std::string Password = "ひみつ";
const StringList Lines{"\"1\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\"",
                       "\"2\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\""};
const std::string Csv = "\"9\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\"\r\n";

class CliScript : public ::testing::Test {
protected:
    CliScript() { h.writeStore(Lines, Password); }

    // A password file of these lines with mode.
    std::string passwordFile(const std::string& lines, std::filesystem::perms mode) const {
        const std::filesystem::path path = h.folder() / "password";
        // The last one may be its owner's to read only: an ordinary user could not write over it.
        std::filesystem::remove(path);
        h.writeFile(path, lines);
        // Set after writing, because a file its owner may only read could not be filled any more.
        std::filesystem::permissions(path, mode);
        return path.string();
    }

    CliHarness h;
};

using std::filesystem::perms;

// What decides is whether the group or others may read the file. Write permission for the group
// does not matter, so group_write_only is accepted.
TEST_F(CliScript, APasswordFileIsReadOnlyWhenItsOwnerAloneCanReadIt) {
    const struct {
        const char* name;
        perms mode;
        int status;
    } cases[] = {
        {"owner_read_write", perms::owner_read | perms::owner_write, 0},
        {"owner_read", perms::owner_read, 0},
        {"group_read", perms::owner_read | perms::group_read, 1},
        {"others_read", perms::owner_read | perms::others_read, 1},
        {"group_write_only", perms::owner_read | perms::group_write, 0},
    };
    for (const auto& c : cases) {
        const std::string file = passwordFile(Password + "\n", c.mode);
        const CliRun run = h.run({"check", h.storeArg(), "--password-file", file, "--count"});
        EXPECT_EQ(run.status, c.status) << c.name << run.err;
        // 2 is the number of records in Lines; with --count the number stands alone. A refused
        // password file prints nothing here.
        EXPECT_EQ(run.out, c.status == 0 ? "2\n" : "") << c.name;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("chmod 600"), std::string::npos) << run.err;
        }
    }
    // A password file that does not exist ends with 3, as a file that cannot be read, and not with
    // 1 as the refused permissions do.
    const CliRun missing = h.run({"check", h.storeArg(), "--password-file", (h.folder() / "none").string()});
    EXPECT_EQ(missing.status, 3) << missing.err;
}

// For passwd the file holds the current password and then the new one. For import it holds just
// the current one, which frees standard input, so that --from - can take the records from there.
TEST_F(CliScript, APasswordFileGivesTheNewPasswordOnItsSecondLineAndLeavesStandardInputToRecords) {
    const std::string change = passwordFile(Password + "\n新しい\n", perms::owner_read);
    const CliRun passwd = h.run({"passwd", h.storeArg(), "--password-file", change});
    ASSERT_EQ(passwd.status, 0) << passwd.err;
    EXPECT_TRUE(h.opensWith("新しい"));

    // Written to the same path as the file before, which is deleted first.
    const std::string current = passwordFile("新しい\n", perms::owner_read);
    const CliRun imported = h.run({"import", h.storeArg(), "--password-file", current, "--from", "-"}, Csv);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(h.storeLines("新しい"), StringList{"\"9\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\""});
}

// The cases build on each other and must stay in this order: import leaves record 9, add puts 8
// beside it, remove takes 8 out again, and passwd sets the same password anew so that the last run
// still opens the store.
TEST_F(CliScript, QuietLeavesOutTheLinesThatSaySomethingSucceeded) {
    const struct {
        std::vector<std::string> args;
        std::string input;
    } cases[] = {
        {{"import", "-q"}, Password + "\n" + Csv},
        {{"add", "--quiet"}, Password + "\n\"8\",\"a\",\"b\",\"c\",\"d\",\"2025/1/1\",\"1\",\"h\"\r\n"},
        {{"remove", "8", "-q"}, Password + "\n"},
        {{"passwd", "--quiet"}, Password + "\n" + Password + "\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // The store's path belongs right after the command name, ahead of the DBID that remove
        // takes.
        args.insert(args.begin() + 1, h.storeArg());
        args.emplace_back("--password-stdin");
        const CliRun run = h.run(args, c.input);
        EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
        EXPECT_EQ(run.err, "") << c.args[0];
    }
    // Record 9 is the last one left, and a table without records is not saved, so removing it
    // fails and standard error has to say so.
    const CliRun loud = h.run({"remove", h.storeArg(), "9", "--password-stdin"}, Password + "\n");
    EXPECT_EQ(loud.status, 4) << "the last record stays: " << loud.err;
    EXPECT_NE(loud.err, "");
}

TEST_F(CliScript, HelpNamesTheToolOrOneCommand) {
    const struct {
        std::vector<std::string> args;
        int status;
        const char* start;
    } cases[] = {
        {{"help"}, 0, "使い方: trenvik-cli コマンド"},
        {{"help", "find"}, 0, "使い方: trenvik-cli find データベースファイル 文字列"},
        {{"help", "remove"}, 0, "使い方: trenvik-cli remove データベースファイル DBID..."},
        {{"help", "nothing"}, 64, ""},
        {{"help", "show", "find"}, 64, ""},
    };
    for (const auto& c : cases) {
        const CliRun run = h.run(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        // An empty start matches any output, so for the two refused cases the status alone
        // decides.
        EXPECT_TRUE(run.out.starts_with(c.start)) << run.out;
    }
}

// Import may read the password and then the records from standard input when --from is absent, but
// naming standard input for both is refused, and so are two sources for the password.
TEST_F(CliScript, StandardInputServesOneThingAtATime) {
    // A valid password file, so that the combination of options is the one reason to refuse.
    const std::string file = passwordFile(Password + "\n", perms::owner_read);
    const std::vector<std::string> refused[] = {
        {"import", h.storeArg(), "--from", "-", "--password-stdin"},
        {"add", h.storeArg(), "--password-stdin", "--from=-"},
        {"export", h.storeArg(), "--password-stdin", "--password-file", file},
    };
    const std::string input = Password + "\n" + Csv;
    for (const auto& args : refused) {
        const CliRun run = h.run(args, input);
        EXPECT_EQ(run.status, 64) << args[0] << run.err;
    }
    // The input held the right password and a good record, so a run that went ahead with import or
    // add would have changed the store.
    EXPECT_EQ(h.storeLines(Password), Lines);
}

} // namespace
} // namespace trenvik::cli::test
