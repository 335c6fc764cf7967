// trenvik-cli and the earlier store every save keeps: restore, and check and export of the kept file.

#include "tests/cli/CliHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace trenvik::cli::test {
namespace {

namespace fs = std::filesystem;

const std::string Password = "pw";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A store that held first and now holds second, as two imports leave it.
class CliRestoreTest : public testing::Test {
protected:
    // The second import moves the first store to the kept file. The tables differ in size, two
    // records against one, so a record count tells which of them a command has read.
    void SetUp() override {
        importTable(first, "1,a,b,c,d,2024/01/01,1,h\r\n2,e,f,g,h,2024/02/02,2,i\r\n");
        firstBytes = h.bytes(h.store());
        importTable(second, "3,only,one,left,x,2024/03/03,3,j\r\n");
        secondBytes = h.bytes(h.store());
    }
    // Standard input carries the password on its first line and the records after it. The lines
    // come back through a parameter because ASSERT_EQ can only be used in a function returning
    // void.
    void importTable(StringList& lines, const std::string& csv) {
        const CliRun run = h.run({"import", h.storeArg(), "--password-stdin"}, Password + "\n" + csv);
        ASSERT_EQ(run.status, 0) << run.err;
        lines = h.storeLines(Password);
    }
    // The options follow the store's path. The default input is the password line alone, since
    // restore reads no records.
    CliRun restore(const std::vector<std::string>& options, const std::string& input = Password + "\n") const {
        std::vector<std::string> args{"restore", h.storeArg()};
        args.insert(args.end(), options.begin(), options.end());
        return h.run(args, input);
    }
    // Both files are compared, because a restore exchanges them and a half-done one could change
    // either.
    void expectUnchanged() const {
        EXPECT_EQ(h.bytes(h.store()), secondBytes);
        EXPECT_EQ(h.bytes(kept), firstBytes);
    }

    const CliHarness h{};
    // Declared after h, because members are initialised in order of declaration and this one asks
    // h for its folder.
    const fs::path kept = h.folder() / "Activation.db.bak";
    StringList first;
    StringList second;
    std::string firstBytes;
    std::string secondBytes;
};

// Restoring swaps the two files, so the replaced store becomes the kept one and a second restore
// undoes the first. The message counts the records of the store that came back, two here.
TEST_F(CliRestoreTest, PutsTheKeptStoreBackAndCanBeUndone) {
    const CliRun run = restore({"--yes", "--password-stdin"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.err, "2件のレコードの状態に戻しました")) << run.err;
    EXPECT_EQ(h.bytes(h.store()), firstBytes);
    EXPECT_EQ(h.bytes(kept), secondBytes);
    EXPECT_EQ(restore({"--password-stdin", "--yes"}).status, 0);
    EXPECT_EQ(h.bytes(h.store()), secondBytes);
    EXPECT_EQ(h.bytes(kept), firstBytes);
}

// Each refusal leaves both files as they were.
struct RefusalCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<std::string> options;
    std::string input;
    int status;
    std::string message;
};

// GoogleTest finds this by its parameter type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.name;
}

// Without --yes the command wants to ask on a terminal, and the tests give it none, so it ends
// with 64. --yes takes no value, so --yes=no is refused as an unknown option rather than read as a
// no.
const RefusalCase RefusalCases[] = {
    {"NoTerminalToAskOn", {"--password-stdin"}, "pw\n", 64, "--yes を付けて実行してください"},
    {"WrongPassword", {"--yes", "--password-stdin"}, "other\n", 1, "パスワードが違います"},
    {"YesWithAValue", {"--yes=no", "--password-stdin"}, "pw\n", 64, "このコマンドにないオプションです: --yes=no"},
};

// Inherits SetUp, so every case starts from a fresh pair of files.
class CliRestoreRefusal : public CliRestoreTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(CliRestoreRefusal, ChangesNothing) {
    const CliRun run = restore(GetParam().options, GetParam().input);
    EXPECT_EQ(run.status, GetParam().status) << run.err;
    EXPECT_TRUE(Contains(run.err, GetParam().message)) << run.err;
    expectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Restore, CliRestoreRefusal, testing::ValuesIn(RefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A missing kept file ends with status 2, and the current store stays as it is.
TEST_F(CliRestoreTest, WithoutAKeptStoreSaysSo) {
    fs::remove(kept);
    const CliRun run = restore({"--yes", "--password-stdin"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, "\"" + kept.string() + "\" がありません")) << run.err;
    EXPECT_EQ(h.bytes(h.store()), secondBytes);
}

// The kept file opens under the same password as any store. The count of 2 shows that it was read
// and not the current store, which has one record.
TEST_F(CliRestoreTest, CheckAndExportReadTheKeptStore) {
    const CliRun check = h.run({"check", kept.string(), "--password-stdin"}, Password + "\n");
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, "レコード数: 2\n");
    const CliRun exported = h.run({"export", kept.string(), "--format", "lines", "--password-stdin"}, Password + "\n");
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, first[0] + "\r\n" + first[1] + "\r\n");
}

// A damaged store points to the way back, and the way back works.
TEST_F(CliRestoreTest, DamagedStoreNamesTheKeptOneWhichRestores) {
    std::string damaged = secondBytes;
    // Overwrites the first four bytes with zeros and leaves the length alone, so the store is
    // damaged but not cut short.
    damaged.replace(0, 4, 4, '\0');
    h.writeFile(h.store(), damaged);
    const CliRun check = h.run({"check", h.storeArg(), "--password-stdin"}, Password + "\n");
    EXPECT_EQ(check.status, 3) << check.err;
    // The message gives the kept file's path with links resolved, hence canonical, which needs the
    // file to exist.
    EXPECT_TRUE(Contains(check.err, "データベースファイルが壊れています") &&
                Contains(check.err, "\"" + fs::canonical(kept).string() + "\" に残っています") &&
                Contains(check.err, "trenvik-cli restore"))
        << check.err;
    // Restoring must not depend on reading the current store, which is unreadable here.
    EXPECT_EQ(restore({"--yes", "--password-stdin"}).status, 0);
    EXPECT_EQ(h.storeLines(Password), first);
}

} // namespace
} // namespace trenvik::cli::test
