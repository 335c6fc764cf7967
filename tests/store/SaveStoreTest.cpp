/*
 * Saves and loads whole store files and checks what comes back: the result code, the lines, the
 * stamp and the bytes left on disk. Golden fixture files pin the format from outside, and the
 * other tests write a store of their own under the fixture's folder. Outcomes such as no file, a
 * wrong password, an empty table or a stopped read come back as results with no usable table,
 * while unreadable, short or oversized files and failed writes arrive as a thrown StoreError.
 * Refused saves are checked against an old store written first, which must survive unchanged.
 */
#include "store/SimpleXOR.h"
#include "store/StoreFile.h"

#include "store/StoreError.h"
#include "store/StoreLimits.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/store/ThrownError.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    // The last line must end in CR LF too, because at moves two bytes past each pair found. For
    // "a\r\n\r\n" the ends are 1 and 3 and at goes 0, 3, 5, which gives the lines "a" and "".
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Has to be large enough for a load to report progress at least twice, and for a stop at the first
// report to leave some lines unread.
const StringList LargeTable = test::NoiseTable(2000);

class StoreFileTest : public testing::Test {
protected:
    // A store holding SmallTable, as an earlier save left it.
    void writeOldStore() {
        // The ASSERT macros return without a value, so a helper that uses them must be void.
        ASSERT_EQ(test::SaveStore(store, SmallTable, "pw").result, SaveResult::Saved);
        oldBytes = ReadBytes(store);
    }

    // Call writeOldStore first, since oldBytes is empty until then. Comparing the bytes shows that
    // the file was not rewritten, and the folder check shows that a refused save left no temporary
    // file beside it.
    void expectOldStoreIntact() {
        EXPECT_EQ(ReadBytes(store), oldBytes);
        const test::LoadedTable loaded = test::LoadStore(store, "pw");
        EXPECT_EQ(loaded.result, LoadResult::Loaded);
        EXPECT_EQ(loaded.lines, SmallTable);
        EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
    }

    test::TestFolder folder;
    // Declared after folder because its initialiser uses folder, and members are initialised in
    // order of declaration.
    std::filesystem::path store = folder / "Activation.db";
    std::string oldBytes;
};

TEST_F(StoreFileTest, GoldenStoreLoadsItsLines) {
    const test::LoadedTable loaded = test::LoadStore(Fixtures / "golden-store.db", GoldenPassword);
    ASSERT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, GoldenLines());
    ASSERT_GE(loaded.lines.size(), 6U);
    // 佐藤 花子 / 会計ソフト "プロ" / 秘密, with the doubled quote still doubled in the line.
    EXPECT_EQ(loaded.lines[1],
              "\"0002\",\"\x8d\xb2\x93\xa1 \x89\xd4\x8e\x71\",\"\x89\xef\x8c\x76\x83\x5c\x83\x74\x83\x67 "
              "\"\"\x83\x76\x83\x8d\"\"\",\"sato\",\"\x94\xe9\x96\xa7\",\"2025/12/31\",\"3\",\"\x89\xef\x8c\x76-PC\"");
    // An empty line is kept as an entry of its own, not dropped.
    EXPECT_EQ(loaded.lines[5], "");
}

// Loading alone would not notice a changed compression level or line ending on the writing side.
// Comparing the whole file does, so files written now stay identical to the golden one.
TEST_F(StoreFileTest, GoldenStoreWrittenBackByteForByte) {
    const test::LoadedTable loaded = test::LoadStore(Fixtures / "golden-store.db", GoldenPassword);
    ASSERT_EQ(loaded.result, LoadResult::Loaded);
    ASSERT_EQ(test::SaveStore(store, loaded.lines, GoldenPassword).result, SaveResult::Saved);
    EXPECT_EQ(ReadBytes(store), ReadBytes(Fixtures / "golden-store.db"));
}

// What the program's windows use: lines taken one by one, with progress, and the reading stopped
// when the progress report says so.
TEST_F(StoreFileTest, LinesTakenAsReadWithRisingProgressOrStopped) {
    ASSERT_EQ(test::SaveStore(store, LargeTable, "pw").result, SaveResult::Saved);
    StringList taken;
    std::vector<double> reports;
    // Copies each view into a string of its own, so the collected lines do not depend on how long
    // the reader keeps its buffer.
    const auto take = [&taken](std::string_view line) { taken.emplace_back(line); };
    const LoadedStore loaded = LoadStore(store, "pw", take, [&reports](double done) {
        reports.push_back(done);
        return true;
    });
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    // The load works out the stamp from the bytes it read, so the caller need not read the file
    // again to know which version it holds.
    EXPECT_EQ(loaded.stamp, StampOfBytes(ReadBytes(store)));
    EXPECT_EQ(taken, LargeTable);
    ASSERT_GE(reports.size(), 2U);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // A load's first report already stands above 0 and its last may reach 1.0. A save differs: it
    // may begin at 0 and its last report stays below 1.0.
    EXPECT_GT(reports.front(), 0.0);
    EXPECT_LE(reports.back(), 1.0);

    // Emptied so that the size check below counts only the lines of the stopped load.
    taken.clear();
    const LoadedStore stopped = LoadStore(store, "pw", take, [](double) { return false; });
    EXPECT_EQ(stopped.result, LoadResult::Stopped);
    // Lines handed over before the stop are not taken back, so a caller must be ready to discard a
    // partial table.
    EXPECT_LT(taken.size(), LargeTable.size());
}

TEST_F(StoreFileTest, LinesSavedOneByOneWithRisingProgress) {
    std::vector<double> reports;
    // A source is a line count and a function that appends the line at an index to the string it
    // is given, so the table need not be handed over as one list.
    const LineSource source{LargeTable.size(), [](std::size_t index, std::string& line) { line += LargeTable[index]; }};
    const SavedStore saved =
        SaveStore(store, source, "pw", std::nullopt, [&reports](double done) { reports.push_back(done); });
    ASSERT_EQ(saved.result, SaveResult::Saved);
    EXPECT_EQ(test::LoadStore(store, "pw").lines, LargeTable);
    ASSERT_FALSE(reports.empty());
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_GE(reports.front(), 0.0);
    EXPECT_LT(reports.back(), 1.0);
}

TEST_F(StoreFileTest, GoldenStoreRefusesWrongPasswords) {
    // In order: another case in the first letter, one byte too many, half of the last two-byte
    // character missing, and the whole Japanese part missing.
    const std::string wrongs[] = {"trenvik\x94\xe9\x96\xa7", "Trenvik\x94\xe9\x96\xa7!", "Trenvik\x94\xe9\x96",
                                  "Trenvik"};
    for (const std::string& wrong : wrongs) {
        const test::LoadedTable loaded = test::LoadStore(Fixtures / "golden-store.db", wrong);
        EXPECT_EQ(loaded.result, LoadResult::WrongPassword) << wrong;
        EXPECT_TRUE(loaded.lines.empty()) << wrong;
    }
}

// Holds only while nothing that varies between saves, such as a time or a random salt, goes into
// the file. The stamp tests rely on this as well.
TEST_F(StoreFileTest, SameTableSavedTwiceGivesSameBytes) {
    ASSERT_EQ(test::SaveStore(store, SmallTable, "pw").result, SaveResult::Saved);
    const std::string first = ReadBytes(store);
    ASSERT_EQ(test::SaveStore(store, SmallTable, "pw").result, SaveResult::Saved);
    EXPECT_EQ(ReadBytes(store), first);
}

TEST_F(StoreFileTest, OtherPasswordGivesOtherBytesAndSameTable) {
    ASSERT_EQ(test::SaveStore(store, SmallTable, "pw").result, SaveResult::Saved);
    const std::string first = ReadBytes(store);
    ASSERT_EQ(test::SaveStore(store, SmallTable, "pw2").result, SaveResult::Saved);
    EXPECT_NE(ReadBytes(store), first);
    const test::LoadedTable wrong = test::LoadStore(store, "pw");
    EXPECT_EQ(wrong.result, LoadResult::WrongPassword);
    EXPECT_TRUE(wrong.lines.empty());
    const test::LoadedTable loaded = test::LoadStore(store, "pw2");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, SmallTable);
}

TEST_F(StoreFileTest, NoFileIsNoFile) {
    // A missing folder counts as a missing file when loading, though saving into one is an error.
    for (const std::filesystem::path& missing : {store, folder / "missing" / "Activation.db"}) {
        const test::LoadedTable loaded = test::LoadStore(missing, "pw");
        EXPECT_EQ(loaded.result, LoadResult::NoFile) << missing;
        EXPECT_TRUE(loaded.lines.empty()) << missing;
        EXPECT_EQ(loaded.stamp, StoreStamp{}) << missing;
    }
}

TEST_F(StoreFileTest, FolderAtStorePathIsAFileError) {
    std::filesystem::create_directory(store);
    // Described puts an error's kind and message into one comparable value, so a single comparison
    // checks both.
    EXPECT_EQ(Described(ThrownError([&] { test::LoadStore(store, "pw"); })),
              Described(StoreError::Kind::File, "\"" + store.string() + "\" を読み込めません: フォルダーです"));
}

TEST_F(StoreFileTest, ShortFileIsAReadErrorAndStaysAsItWas) {
    // Both are shorter than the 128-character password digest that ends a store, so there is
    // nothing to check the password against.
    for (const std::string bytes : {"", "short"}) {
        WriteBytes(store, bytes);
        try {
            test::LoadStore(store, "pw");
            // Reached only when the load did not throw.
            ADD_FAILURE() << "a short file was loaded";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreError::Kind::ShortFile);
        }
        EXPECT_EQ(ReadBytes(store), bytes);
    }
}

TEST_F(StoreFileTest, TrailerOnlyFileIsAnEmptyTable) {
    // Built by hand because SaveStore refuses an empty table. The digest of the password is the
    // whole content, and with no bytes in front of it there is no compressed stream to unpack.
    std::string image = DigestHex("pw");
    XorKeystream(image, "pw");
    WriteBytes(store, image);
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_TRUE(loaded.lines.empty());
}

TEST_F(StoreFileTest, EmptyTableIsNotWritten) {
    EXPECT_EQ(test::SaveStore(store, {}, "pw").result, SaveResult::EmptyTable);
    EXPECT_FALSE(std::filesystem::exists(store));
    // The refusal is tried twice: above, it must not create a file, and here it must not touch one
    // that exists.
    writeOldStore();
    EXPECT_EQ(test::SaveStore(store, {}, "pw").result, SaveResult::EmptyTable);
    expectOldStoreIntact();
}

TEST_F(StoreFileTest, MissingFolderFailsTheSaveNamingTheStore) {
    const std::filesystem::path missing = folder / "missing" / "Activation.db";
    EXPECT_EQ(Described(ThrownError([&] { test::SaveStore(missing, SmallTable, "pw"); })),
              Described(StoreError::Kind::File,
                        "\"" + missing.string() + "\" を書き込めません: ファイルまたはフォルダーが見つかりません"));
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
}

// Seals any text into a store image, including text that SaveStore would refuse to write.
std::string ImageOfText(std::string text) {
    test::SealStore(text, "pw");
    return text;
}

TEST_F(StoreFileTest, TextPastTheCeilingStopsTheLoadNamingTheFile) {
    // A few hundred bytes that stand for more text than any store holds.
    const std::string bomb = ImageOfText(std::string(MaxTextBytes + 1, 'a'));
    // Shows that the file itself is tiny, so the refusal below must come from the unpacked size
    // and not from the size of the file.
    ASSERT_LT(bomb.size(), 1000U);
    WriteBytes(store, bomb);
    EXPECT_EQ(
        Described(ThrownError([&] { test::LoadStore(store, "pw"); })),
        Described(StoreError::Kind::TooLarge,
                  "\"" + store.string() + "\" を読み込めません: 展開したテキストが上限の 512 MiB を超えています"));
    EXPECT_EQ(ReadBytes(store), bomb);
}

TEST_F(StoreFileTest, TextAtTheCeilingIsSavedAndLoaded) {
    // The save adds CR LF to the line, so MaxTextBytes - 2 letters and 2 bytes of line ending make
    // exactly MaxTextBytes, the largest text allowed.
    const StringList longest = {std::string(MaxTextBytes - 2, 'a')};
    ASSERT_EQ(test::SaveStore(store, longest, "pw").result, SaveResult::Saved);
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    // Compared inside EXPECT_TRUE so that a failure does not print the huge line, as EXPECT_EQ
    // would.
    EXPECT_TRUE(loaded.lines == longest);
}

TEST_F(StoreFileTest, LinesPastTheCeilingStopTheLoadNamingTheFile) {
    for (const std::size_t count : {MaxLines, MaxLines + 1}) {
        // Each lone LF ends one empty line, so the text holds exactly count lines while staying
        // far below the limit on text size.
        WriteBytes(store, ImageOfText(std::string(count, '\n')));
        test::LoadedTable loaded{};
        const auto error = ThrownError([&] { loaded = test::LoadStore(store, "pw"); });
        // MaxLines itself is still allowed, and one more is refused.
        if (count <= MaxLines) {
            EXPECT_EQ(Described(error), "no error");
            EXPECT_EQ(loaded.lines.size(), count);
        } else {
            EXPECT_EQ(Described(error), Described(StoreError::Kind::TooLarge,
                                                  "\"" + store.string() +
                                                      "\" を読み込めません: 行数が上限の 4,000,000 行を超えています"));
        }
    }
}

TEST_F(StoreFileTest, FileLargerThanAnyStoreIsNotRead) {
    WriteBytes(store, "");
    std::filesystem::resize_file(store, MaxImageBytes + 1); // sparse: costs no disk
    EXPECT_EQ(Described(ThrownError([&] { test::LoadStore(store, "pw"); })),
              Described(StoreError::Kind::TooLarge, "\"" + store.string() +
                                                        "\" を読み込めません: データベースファイルとしては大きすぎます"
                                                        "（上限は約 520 MiB）"));
}

TEST_F(StoreFileTest, TableThatCouldNotBeReadBackIsNotSaved) {
    writeOldStore();
    // The first table is one line over the limit. The second is one byte over: MaxTextBytes - 1
    // letters and the CR LF make MaxTextBytes + 1.
    for (const StringList& table : {StringList(MaxLines + 1, "x"), StringList{std::string(MaxTextBytes - 1, 'a')}}) {
        EXPECT_EQ(Described(ThrownError([&] { test::SaveStore(store, table, "pw"); })),
                  Described(StoreError::Kind::TooLarge,
                            "\"" + store.string() +
                                "\" を書き込めません: 保存する内容が上限（512 MiB、4,000,000 行）を超えています"));
        // Checked after each table, so a failure shows which of the two limits let the old store
        // be touched.
        expectOldStoreIntact();
    }
}

} // namespace
} // namespace trenvik
