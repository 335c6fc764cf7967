/*
 * Checks the stamp that tells whether a store file is still the one last seen: whether it exists,
 * its size and the SHA-512 of its bytes. The first tests compare stamps with the file on disk. The
 * next ones follow OpenStore, which remembers a stamp between calls and asks its caller before it
 * replaces a file that no longer matches. The last ones run a table of outside changes through
 * SaveStore, which replaces the file only when the expected stamp fits and otherwise returns the
 * stamp it found.
 */
#include "store/StoreStamp.h"

#include "store/OpenStore.h"
#include "store/StoreFile.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::SmallTable;
using test::WriteBytes;

class StoreStampTest : public testing::Test {
protected:
    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
};

TEST_F(StoreStampTest, NoFileHasTheStampOfNoFile) {
    // A default StoreStamp means that no file is there, so absence can be compared like any other
    // state.
    EXPECT_EQ(StampOfFile(store), StoreStamp{});
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::NoFile);
    EXPECT_EQ(loaded.stamp, StoreStamp{});
}

TEST_F(StoreStampTest, FileStampIsItsSizeAndTheDigestOfItsBytes) {
    // The stamp is taken from the raw bytes, so the file need not be a valid store; these three
    // bytes could not be loaded.
    WriteBytes(store, "abc");
    EXPECT_EQ(StampOfFile(store), (StoreStamp{true, 3, Sha512::digest("abc")}));
}

TEST_F(StoreStampTest, SaveAndLoadGiveTheStampOfTheFileOnDisk) {
    // Passing the empty stamp as the expected one says that no file should be there yet.
    const SavedStore saved = test::SaveStore(store, SmallTable, "pw", StoreStamp{});
    ASSERT_EQ(saved.result, SaveResult::Saved);
    EXPECT_EQ(saved.stamp, StampOfFile(store));
    EXPECT_EQ(saved.stamp.size, fs::file_size(store));

    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    ASSERT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.stamp, saved.stamp);
}

TEST_F(StoreStampTest, NothingWrittenOrLoadedTellsNoNewStamp) {
    const SavedStore saved = test::SaveStore(store, SmallTable, "pw", StoreStamp{});
    ASSERT_EQ(saved.result, SaveResult::Saved);
    const SavedStore empty = test::SaveStore(store, StringList{}, "pw", saved.stamp);
    EXPECT_EQ(empty.result, SaveResult::EmptyTable);
    // A refused empty table hands back the expected stamp it was given, so a caller can store the
    // result without losing what it knew.
    EXPECT_EQ(empty.stamp, saved.stamp);
    const test::LoadedTable wrong = test::LoadStore(store, "wrong");
    EXPECT_EQ(wrong.result, LoadResult::WrongPassword);
    // A wrong password gives the empty stamp although the file exists, so this stamp must not
    // replace one already held.
    EXPECT_EQ(wrong.stamp, StoreStamp{});
}

// The open store keeps what it knew of the file through an empty table, a wrong password and a
// read stopped half-way, so its next save is not taken for a change made elsewhere.
TEST_F(StoreStampTest, OpenStoreKeepsItsStampWhenNothingWasWrittenOrLoaded) {
    OpenStore open(store);
    open.setPassword("pw");
    open.startNew();
    const auto neverAsked = [] {
        ADD_FAILURE() << "asked about a change made elsewhere";
        // The answer no also makes the save end as ChangedElsewhere, so a needless question shows
        // up twice.
        return false;
    };
    ASSERT_EQ(test::Save(open, SmallTable, neverAsked), SaveResult::Saved);
    EXPECT_EQ(test::Save(open, StringList{}, neverAsked), SaveResult::EmptyTable);
    open.setPassword("wrong");
    EXPECT_EQ(test::Load(open).result, LoadResult::WrongPassword);
    open.setPassword("pw");
    const auto stop = [](double) { return false; };
    EXPECT_EQ(open.load([](std::string_view) {}, stop).result, LoadResult::Stopped);
    // This is the real check: the save goes through unasked only if the stamp of the first save
    // outlived the refused save, the wrong password and the stopped load.
    EXPECT_EQ(test::Save(open, test::NoiseTable(3), neverAsked), SaveResult::Saved);
}

// The lines of table, counting how often one is read: each read beyond the table's own count
// is the table sealed again.
struct CountedLines {
    // Keeps a reference to table, so the table must outlive this object.
    explicit CountedLines(const StringList& table)
        : source{table.size(), [this, &table](std::size_t index, std::string& out) {
                     ++reads;
                     out += table[index];
                 }} {}
    // Not copyable, because the function in source holds this object's address and a copy would go
    // on counting in the original.
    CountedLines(const CountedLines&) = delete;
    CountedLines& operator=(const CountedLines&) = delete;

    std::size_t reads = 0;
    LineSource source;
};

// Another program saves while the question is on the screen, so the yes given is for a file
// that is gone: the save asks again, without holding the lock meanwhile (the other save would
// wait for it), and seals the table only once.
TEST_F(StoreStampTest, OpenStoreAsksAgainAboutAFileChangedWhileAskingAndSealsOnce) {
    OpenStore open(store);
    open.setPassword("pw");
    open.startNew();
    ASSERT_EQ(test::Save(open, SmallTable, [] { return false; }), SaveResult::Saved);
    // The first outside change. It makes the stamp held by open out of date, so the save below has
    // to ask.
    ASSERT_EQ(test::SaveStore(store, test::NoiseTable(2), "pw").result, SaveResult::Saved);

    const StringList ours = test::NoiseTable(3);
    CountedLines lines(ours);
    int asked = 0;
    const auto yesWhileAnotherSaves = [&] {
        // Saves only on the first question; saving a new table each time would keep the answers
        // out of date. Question 1 concerns the two-line table, which is then replaced, question 2
        // concerns the four-line table, and that yes still fits the file.
        if (++asked == 1) {
            EXPECT_EQ(test::SaveStore(store, test::NoiseTable(4), "pw").result, SaveResult::Saved);
        }
        return true;
    };
    EXPECT_EQ(open.save(lines.source, yesWhileAnotherSaves), SaveResult::Saved);
    EXPECT_EQ(asked, 2);
    // Three reads for three lines, though two questions were asked: the sealed image is kept and
    // used again.
    EXPECT_EQ(lines.reads, ours.size());
    EXPECT_EQ(test::LoadStore(store, "pw").lines, ours);
    EXPECT_EQ(open.stamp(), StampOfFile(store));
}

TEST_F(StoreStampTest, OpenStoreAnsweredNoLeavesTheirFileAndSealsOnce) {
    OpenStore open(store);
    open.setPassword("pw");
    open.startNew();
    ASSERT_EQ(test::Save(open, SmallTable, [] { return false; }), SaveResult::Saved);
    const StoreStamp ownSave = open.stamp();
    const StringList theirs = test::NoiseTable(2);
    ASSERT_EQ(test::SaveStore(store, theirs, "pw").result, SaveResult::Saved);

    const StringList ours = test::NoiseTable(3);
    CountedLines lines(ours);
    int asked = 0;
    EXPECT_EQ(open.save(lines.source,
                        [&] {
                            ++asked;
                            return false;
                        }),
              SaveResult::ChangedElsewhere);
    EXPECT_EQ(asked, 1);
    // The table is read once even when the answer is no, so sealing does not wait for the answer.
    EXPECT_EQ(lines.reads, ours.size());
    EXPECT_EQ(test::LoadStore(store, "pw").lines, theirs);
    // The stamp stays that of our own save and not of the file found, so a later save still sees
    // the difference and asks again.
    EXPECT_EQ(open.stamp(), ownSave);
}

// What another program may do to the store after this one saved it.
struct ChangeCase {
    const char* name;
    std::function<void(const fs::path&)> change;
    // Whether the file's stamp after the change should still equal the one from before it.
    bool sameStamp;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

// Saving the same table with the same password gives the same bytes, so it does not count as a
// change even though the file was written again. Another password alters the bytes though the
// table is the same.
const ChangeCase ChangeCases[] = {
    {"SavedAgainUnchanged", [](const fs::path& store) { test::SaveStore(store, SmallTable, "pw"); }, true},
    {"SavedWithAnotherTable", [](const fs::path& store) { test::SaveStore(store, test::NoiseTable(2), "pw"); }, false},
    {"SavedWithAnotherPassword", [](const fs::path& store) { test::SaveStore(store, SmallTable, "pw2"); }, false},
    {"OneByteChanged",
     [](const fs::path& store) {
         std::string bytes = ReadBytes(store);
         // Flips one bit and keeps the length, so only the digest can tell the difference.
         bytes[bytes.size() / 2] ^= 1;
         WriteBytes(store, bytes);
     },
     false},
    {"Removed", [](const fs::path& store) { fs::remove(store); }, false},
};

// Adds the parameter to the existing fixture. TestWithParam would bring in testing::Test a second
// time.
class StoreChangedElsewhereTest : public StoreStampTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(StoreChangedElsewhereTest, StampOfTheFileTellsWhetherItChanged) {
    const SavedStore saved = test::SaveStore(store, SmallTable, "pw", StoreStamp{});
    ASSERT_EQ(saved.result, SaveResult::Saved);
    GetParam().change(store);
    EXPECT_EQ(StampOfFile(store) == saved.stamp, GetParam().sameStamp);
}

TEST_P(StoreChangedElsewhereTest, SaveReplacesOnlyTheFileItExpectsAndTellsWhatItFound) {
    const SavedStore first = test::SaveStore(store, SmallTable, "pw", StoreStamp{});
    ASSERT_EQ(first.result, SaveResult::Saved);
    GetParam().change(store);
    const StoreStamp found = StampOfFile(store);
    // Read after the change, because the refused save must leave the other program's bytes. A
    // removed file has none to compare.
    const std::string before = fs::exists(store) ? ReadBytes(store) : std::string();

    const StringList ours = test::NoiseTable(3);
    const SavedStore saved = test::SaveStore(store, ours, "pw", first.stamp);
    if (GetParam().sameStamp) {
        EXPECT_EQ(saved.result, SaveResult::Saved);
        EXPECT_EQ(saved.stamp, StampOfFile(store));
        // The remaining checks concern a refused save, which does not happen when the stamp still
        // fits.
        return;
    }
    EXPECT_EQ(saved.result, SaveResult::ChangedElsewhere);
    // Returning the stamp it found lets the caller agree to replace exactly that file. For a
    // removed file this is the empty stamp.
    EXPECT_EQ(saved.stamp, found);
    // A removed file counts as a change too, and the refused save must not bring it back.
    EXPECT_EQ(fs::exists(store), found.exists);
    if (found.exists) {
        EXPECT_EQ(ReadBytes(store), before);
    }
    // Saving over what it found now succeeds.
    EXPECT_EQ(test::SaveStore(store, ours, "pw", saved.stamp).result, SaveResult::Saved);
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, ours);
}

INSTANTIATE_TEST_SUITE_P(Change, StoreChangedElsewhereTest, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace trenvik
