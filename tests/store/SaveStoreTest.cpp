#include "SimpleXOR.h"

#include "StoreError.h"
#include "TestFolder.h"
#include "TestTables.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

using test::ReadBytes;
using test::SmallTable;
using test::WriteBytes;

const std::filesystem::path Fixtures = TRENVIK_STORE_FIXTURES;
const std::string GoldenPassword = "Trenvik\x94\xe9\x96\xa7"; // Trenvik秘密 in code page 932

// The golden text split at CR LF, independently of SplitLines.
StringList GoldenLines() {
    const std::string text = ReadBytes(Fixtures / "golden-store.txt");
    StringList lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

const StringList LargeTable = test::NoiseTable(2000);

class StoreFileTest : public testing::Test {
protected:
    // A store holding SmallTable, as an earlier save left it.
    void writeOldStore() {
        ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
        oldBytes = ReadBytes(store);
    }

    void expectOldStoreIntact() {
        EXPECT_EQ(ReadBytes(store), oldBytes);
        StringList lines;
        EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
        EXPECT_EQ(lines, SmallTable);
        EXPECT_FALSE(std::filesystem::exists(temporary)) << "temporary file left behind";
    }

    test::TestFolder folder;
    std::filesystem::path store = folder / "Activation.db";
    std::filesystem::path temporary = folder / "Activation.db.tmp";
    std::string oldBytes;
};

TEST_F(StoreFileTest, GoldenStoreLoadsItsLines) {
    StringList lines = {"left over"};
    ASSERT_EQ(LoadStore(Fixtures / "golden-store.db", lines, GoldenPassword), LoadResult::Loaded);
    EXPECT_EQ(lines, GoldenLines());
    ASSERT_GE(lines.size(), 6U);
    // 佐藤 花子 / 会計ソフト "プロ" / 秘密, with the doubled quote still doubled in the line.
    EXPECT_EQ(lines[1],
              "\"0002\",\"\x8d\xb2\x93\xa1 \x89\xd4\x8e\x71\",\"\x89\xef\x8c\x76\x83\x5c\x83\x74\x83\x67 "
              "\"\"\x83\x76\x83\x8d\"\"\",\"sato\",\"\x94\xe9\x96\xa7\",\"2025/12/31\",\"3\",\"\x89\xef\x8c\x76-PC\"");
    EXPECT_EQ(lines[5], "");
}

TEST_F(StoreFileTest, GoldenStoreWrittenBackByteForByte) {
    StringList lines;
    ASSERT_EQ(LoadStore(Fixtures / "golden-store.db", lines, GoldenPassword), LoadResult::Loaded);
    ASSERT_TRUE(SaveStore(store, lines, GoldenPassword));
    EXPECT_EQ(ReadBytes(store), ReadBytes(Fixtures / "golden-store.db"));
}

TEST_F(StoreFileTest, GoldenStoreRefusesWrongPasswords) {
    const std::string wrongs[] = {"trenvik\x94\xe9\x96\xa7", "Trenvik\x94\xe9\x96\xa7!", "Trenvik\x94\xe9\x96",
                                  "Trenvik"};
    for (const std::string& wrong : wrongs) {
        StringList lines = {"kept"};
        EXPECT_EQ(LoadStore(Fixtures / "golden-store.db", lines, wrong), LoadResult::WrongPassword) << wrong;
        EXPECT_EQ(lines, StringList{"kept"});
    }
}

TEST_F(StoreFileTest, SameTableSavedTwiceGivesSameBytes) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    const std::string first = ReadBytes(store);
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    EXPECT_EQ(ReadBytes(store), first);
}

TEST_F(StoreFileTest, OtherPasswordGivesOtherBytesAndSameTable) {
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw"));
    const std::string first = ReadBytes(store);
    ASSERT_TRUE(SaveStore(store, SmallTable, "pw2"));
    EXPECT_NE(ReadBytes(store), first);
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::WrongPassword);
    EXPECT_EQ(LoadStore(store, lines, "pw2"), LoadResult::Loaded);
    EXPECT_EQ(lines, SmallTable);
}

TEST_F(StoreFileTest, NoFileIsNoFile) {
    StringList lines = {"kept"};
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::NoFile);
    EXPECT_EQ(LoadStore(folder / "missing" / "Activation.db", lines, "pw"), LoadResult::NoFile);
    EXPECT_EQ(lines, StringList{"kept"});
}

TEST_F(StoreFileTest, FolderAtStorePathIsAFileError) {
    std::filesystem::create_directory(store);
    StringList lines;
    try {
        LoadStore(store, lines, "pw");
        ADD_FAILURE() << "a folder was loaded";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreError::Kind::File);
        EXPECT_EQ(std::string(error.what()), "\"" + store.string() + "\" を読み込めません: フォルダーです");
    }
}

TEST_F(StoreFileTest, ShortFileIsAReadErrorAndStaysAsItWas) {
    for (const std::string bytes : {"", "short"}) {
        WriteBytes(store, bytes);
        StringList lines;
        try {
            LoadStore(store, lines, "pw");
            ADD_FAILURE() << "a short file was loaded";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreError::Kind::ShortFile);
        }
        EXPECT_EQ(ReadBytes(store), bytes);
    }
}

TEST_F(StoreFileTest, TrailerOnlyFileIsAnEmptyTable) {
    std::string image = DigestHex("pw");
    XorKeystream(image, "pw");
    WriteBytes(store, image);
    StringList lines = {"left over"};
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
    EXPECT_TRUE(lines.empty());
}

TEST_F(StoreFileTest, EmptyTableIsNotWritten) {
    EXPECT_FALSE(SaveStore(store, {}, "pw"));
    EXPECT_FALSE(std::filesystem::exists(store));
    writeOldStore();
    EXPECT_FALSE(SaveStore(store, {}, "pw"));
    expectOldStoreIntact();
}

TEST_F(StoreFileTest, SaveReplacesATemporaryFileLeftByAnEarlierSave) {
    writeOldStore();
    WriteBytes(temporary, "half written by a save that was killed");
    ASSERT_TRUE(SaveStore(store, LargeTable, "pw"));
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
    EXPECT_EQ(lines, LargeTable);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

#ifndef _WIN32 // POSIX mode bits; Windows has only the read-only attribute
TEST_F(StoreFileTest, SaveKeepsThePermissionsOfTheOldFile) {
    writeOldStore();
    std::filesystem::permissions(store, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(SaveStore(store, LargeTable, "pw"));
    EXPECT_EQ(std::filesystem::status(store).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}
#endif

TEST_F(StoreFileTest, MissingFolderFailsTheSaveNamingTheTemporaryFile) {
    const std::filesystem::path missing = folder / "missing";
    try {
        SaveStore(missing / "Activation.db", SmallTable, "pw");
        ADD_FAILURE() << "the save succeeded";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreError::Kind::File);
        EXPECT_EQ(std::string(error.what()), "\"" + (missing / "Activation.db.tmp").string() +
                                                 "\" を書き込めません: ファイルまたはフォルダーが見つかりません");
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace trenvik
