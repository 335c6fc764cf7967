#include "SimpleXOR.h"

#include "StoreError.h"
#include "StoreLimits.h"
#include "TestFolder.h"
#include "TestTables.h"
#include "ThrownError.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

using test::Described;
using test::ReadBytes;
using test::SmallTable;
using test::ThrownError;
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
        EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
    }

    test::TestFolder folder;
    std::filesystem::path store = folder / "Activation.db";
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
    EXPECT_EQ(Described(ThrownError([&] { LoadStore(store, lines, "pw"); })),
              Described(StoreError::Kind::File, "\"" + store.string() + "\" を読み込めません: フォルダーです"));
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

TEST_F(StoreFileTest, MissingFolderFailsTheSaveNamingTheStore) {
    const std::filesystem::path missing = folder / "missing" / "Activation.db";
    EXPECT_EQ(Described(ThrownError([&] { SaveStore(missing, SmallTable, "pw"); })),
              Described(StoreError::Kind::File,
                        "\"" + missing.string() + "\" を書き込めません: ファイルまたはフォルダーが見つかりません"));
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

std::string ImageOfText(std::string text) {
    SealStore(text, "pw");
    return text;
}

TEST_F(StoreFileTest, TextPastTheCeilingStopsTheLoadNamingTheFile) {
    // A few hundred bytes that stand for more text than any store holds.
    const std::string bomb = ImageOfText(std::string(MaxTextBytes + 1, 'a'));
    ASSERT_LT(bomb.size(), 1000U);
    WriteBytes(store, bomb);
    StringList lines = {"kept"};
    EXPECT_EQ(
        Described(ThrownError([&] { LoadStore(store, lines, "pw"); })),
        Described(StoreError::Kind::TooLarge,
                  "\"" + store.string() + "\" を読み込めません: 展開したテキストが上限の 512 MiB を超えています"));
    EXPECT_EQ(lines, StringList{"kept"});
    EXPECT_EQ(ReadBytes(store), bomb);
}

TEST_F(StoreFileTest, TextAtTheCeilingIsSavedAndLoaded) {
    const StringList longest = {std::string(MaxTextBytes - 2, 'a')};
    ASSERT_TRUE(SaveStore(store, longest, "pw"));
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
    EXPECT_TRUE(lines == longest);
}

TEST_F(StoreFileTest, LinesPastTheCeilingStopTheLoadNamingTheFile) {
    for (const std::size_t count : {MaxLines, MaxLines + 1}) {
        WriteBytes(store, ImageOfText(std::string(count, '\n')));
        StringList lines = {"kept"};
        const auto error = ThrownError([&] { LoadStore(store, lines, "pw"); });
        if (count <= MaxLines) {
            EXPECT_EQ(Described(error), "no error");
            EXPECT_EQ(lines.size(), count);
        } else {
            EXPECT_EQ(Described(error), Described(StoreError::Kind::TooLarge,
                                                  "\"" + store.string() +
                                                      "\" を読み込めません: 行数が上限の 4,000,000 行を超えています"));
            EXPECT_EQ(lines, StringList{"kept"});
        }
    }
}

TEST_F(StoreFileTest, FileLargerThanAnyStoreIsNotRead) {
    WriteBytes(store, "");
    std::filesystem::resize_file(store, MaxImageBytes + 1); // sparse: costs no disk
    StringList lines;
    EXPECT_EQ(Described(ThrownError([&] { LoadStore(store, lines, "pw"); })),
              Described(StoreError::Kind::TooLarge, "\"" + store.string() +
                                                        "\" を読み込めません: データベースファイルとしては大きすぎます"
                                                        "（上限は約 520 MiB）"));
}

TEST_F(StoreFileTest, TableThatCouldNotBeReadBackIsNotSaved) {
    writeOldStore();
    for (const StringList& table : {StringList(MaxLines + 1, "x"), StringList{std::string(MaxTextBytes - 1, 'a')}}) {
        EXPECT_EQ(Described(ThrownError([&] { SaveStore(store, table, "pw"); })),
                  Described(StoreError::Kind::TooLarge,
                            "\"" + store.string() +
                                "\" を書き込めません: 保存する内容が上限（512 MiB、4,000,000 行）を超えています"));
        expectOldStoreIntact();
    }
}

} // namespace
} // namespace trenvik
