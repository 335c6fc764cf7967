/*
 * Checks that saving a store keeps the file it replaces beside it, that a failed load names that
 * kept file, and that a restore swaps it back. The tests work on real files in a folder of their
 * own, and mostly begin with two saves, which leave the older table in the kept file and the newer
 * in the store. Saves and restores take stamps of the files as last seen, so a test makes a call
 * go through by reading the stamp just before it, or be refused by passing an outdated one.
 */
#include "store/EarlierStore.h"

#include "store/StoreFile.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/store/ThrownError.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <ostream>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::WriteBytes;

// The tables must differ, since the tests tell by content which version a file holds.
const StringList First = test::NoiseTable(20, 1);
const StringList Second = test::NoiseTable(30, 2);

std::string Utf8(const fs::path& path) {
    // u8string gives char8_t text, which does not convert to std::string, so it is copied byte by
    // byte for comparing with the path in an error.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

class EarlierStoreTest : public testing::Test {
protected:
    // Saves table as the next version of the store, as the program would.
    void save(const StringList& table, std::string_view password = "pw") {
        // The stamp is read right before the save, also when there is no store yet, so the save is
        // not refused as changed elsewhere. A failed ASSERT leaves only this helper, and the test
        // goes on.
        ASSERT_EQ(test::SaveStore(store, table, password, StampOfFile(store)).result, SaveResult::Saved);
    }
    // The store holding First, and before it Second, the earlier one kept.
    void saveFirstThenSecond() {
        save(First);
        // Must be read before the next save replaces the file. In the end the store holds Second
        // and the kept file First, with the bytes of both remembered for exact comparison.
        firstBytes = ReadBytes(store);
        save(Second);
        secondBytes = ReadBytes(store);
    }
    void expectHolds(const fs::path& path, const StringList& table) {
        // Opens with the fixture's usual password only, so it does not suit a file saved under
        // another.
        const test::LoadedTable loaded = test::LoadStore(path, "pw");
        EXPECT_EQ(loaded.result, LoadResult::Loaded) << path;
        EXPECT_EQ(loaded.lines, table) << path;
    }

    // Declared first because the paths below are built from it, and members are initialised in
    // order of declaration.
    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
    fs::path kept = folder / "Activation.db.bak";
    std::string firstBytes;
    std::string secondBytes;
};

TEST_F(EarlierStoreTest, KeptFileIsBesideTheStore) {
    EXPECT_EQ(EarlierStore::PathOf(store), kept);
}

TEST_F(EarlierStoreTest, NewStoreKeepsNothing) {
    save(First);
    EXPECT_FALSE(fs::exists(kept));
}

// Only one earlier version is kept: each save keeps the file it replaces, byte for byte.
TEST_F(EarlierStoreTest, EachSaveKeepsTheFileItReplaces) {
    saveFirstThenSecond();
    EXPECT_EQ(ReadBytes(kept), firstBytes);
    expectHolds(kept, First);
    expectHolds(store, Second);
    // A third save drops First's old file from the kept place and puts Second's there.
    save(First);
    EXPECT_EQ(ReadBytes(kept), secondBytes);
}

TEST_F(EarlierStoreTest, SaveNotMadeLeavesTheKeptFileAsItWas) {
    saveFirstThenSecond();
    const StoreStamp seen = StampOfFile(store);
    save(First); // another program's save
    // Read only now, as the other program's save has itself just changed the kept file.
    const std::string keptBefore = ReadBytes(kept);
    EXPECT_EQ(test::SaveStore(store, Second, "pw", seen).result, SaveResult::ChangedElsewhere);
    // The stamp is fresh here, so the empty table alone is the reason for refusal; the save before
    // had the right table and a stale stamp.
    EXPECT_EQ(test::SaveStore(store, StringList{}, "pw", StampOfFile(store)).result, SaveResult::EmptyTable);
    EXPECT_EQ(ReadBytes(kept), keptBefore);
}

// A save under another password is a password change: the old password must open nothing left.
TEST_F(EarlierStoreTest, SaveUnderAnotherPasswordRemovesTheKeptFile) {
    saveFirstThenSecond();
    save(Second, "new");
    EXPECT_FALSE(fs::exists(kept));
    // Store and save now share the new password, so keeping starts again, and the kept file opens
    // with that password.
    save(First, "new");
    EXPECT_EQ(test::LoadStore(kept, "new").lines, Second);
}

// What the user reads when a store cannot be opened: where its earlier version lies, if anywhere.
struct DamageCase {
    const char* name;
    StoreError::Kind kind;
    // Takes the store's bytes and returns the damaged ones; the lambdas below capture nothing, so
    // they convert to a plain function pointer.
    std::string (*damage)(const std::string& bytes);
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

const DamageCase DamageCases[] = {
    {"CutShort", StoreError::Kind::ShortFile, [](const std::string& bytes) { return bytes.substr(0, 100); }},
    {"HeaderLost", StoreError::Kind::Compression,
     [](const std::string& bytes) { return std::string(bytes).replace(0, 4, 4, '\0'); }},
    {"Overwritten", StoreError::Kind::Compression,
     [](const std::string& bytes) { return std::string(bytes).replace(20, 40, 40, 'x'); }},
};

class DamagedStoreTest : public EarlierStoreTest, public testing::WithParamInterface<DamageCase> {
protected:
    std::optional<StoreError> damageAndLoad() {
        // Only the store is damaged, and any kept file stays whole. The result is empty if the
        // load throws no StoreError, which the tests rule out first.
        WriteBytes(store, GetParam().damage(ReadBytes(store)));
        return test::ThrownError([&] { test::LoadStore(store, "pw"); });
    }
};

TEST_P(DamagedStoreTest, ErrorNamesTheKeptFile) {
    saveFirstThenSecond();
    const std::optional<StoreError> error = damageAndLoad();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), GetParam().kind);
    // The error gives the path with links resolved, hence canonical, which itself throws if the
    // kept file does not exist.
    EXPECT_EQ(error->earlierStore(), Utf8(fs::canonical(kept)));
}

TEST_P(DamagedStoreTest, ErrorNamesNothingWithoutAKeptFile) {
    save(First);
    const std::optional<StoreError> error = damageAndLoad();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), GetParam().kind);
    EXPECT_EQ(error->earlierStore(), "");
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(DamageCases),
                         [](const testing::TestParamInfo<DamageCase>& tested) {
                             // Names each test after its damage instead of a number, so the names
                             // must be unique and hold only characters allowed in a test name.
                             return std::string(tested.param.name);
                         });

using RestoreTest = EarlierStoreTest;

// A restore is a save of the kept bytes: what it replaces is kept in turn, so it can be undone.
TEST_F(RestoreTest, PutsTheKeptFileBackAndKeepsTheOneItReplaces) {
    saveFirstThenSecond();
    ASSERT_EQ(RestoreEarlierStore(store, "pw", StampOfFile(store), StampOfFile(kept)).result, SaveResult::Saved);
    EXPECT_EQ(ReadBytes(store), firstBytes);
    EXPECT_EQ(ReadBytes(kept), secondBytes);
    // Both stamps are read anew, as the first restore changed both files. The second swaps them
    // back.
    ASSERT_EQ(RestoreEarlierStore(store, "pw", StampOfFile(store), StampOfFile(kept)).result, SaveResult::Saved);
    EXPECT_EQ(ReadBytes(store), secondBytes);
    EXPECT_EQ(ReadBytes(kept), firstBytes);
}

TEST_F(RestoreTest, BringsBackAStoreThatIsGoneOrDamaged) {
    for (const std::string& left : {std::string("gone"), std::string("damaged")}) {
        saveFirstThenSecond();
        if (left == "gone") {
            fs::remove(store);
        } else {
            // The stamp passed to the restore is taken after this, so it describes the damaged
            // file, or the missing one, as what was last seen.
            WriteBytes(store, "cut short");
        }
        ASSERT_EQ(RestoreEarlierStore(store, "pw", StampOfFile(store), StampOfFile(kept)).result, SaveResult::Saved)
            << left;
        expectHolds(store, First);
        // Both files go, so that the next turn starts with a store that is new.
        fs::remove(kept);
        fs::remove(store);
    }
}

TEST_F(RestoreTest, NothingIsWrittenWhenEitherFileChangedSinceItWasRead) {
    for (const bool storeChanged : {true, false}) {
        saveFirstThenSecond();
        // One stamp stays true and the other is replaced by that of different bytes, so each turn
        // shows that a mismatch in that one file is enough to refuse.
        StoreStamp storeSeen = StampOfFile(store);
        StoreStamp keptSeen = StampOfFile(kept);
        (storeChanged ? storeSeen : keptSeen) = StampOfBytes("what was there before");
        EXPECT_EQ(RestoreEarlierStore(store, "pw", storeSeen, keptSeen).result, SaveResult::ChangedElsewhere)
            << storeChanged;
        EXPECT_EQ(ReadBytes(store), secondBytes);
        EXPECT_EQ(ReadBytes(kept), firstBytes);
        fs::remove(kept);
        fs::remove(store);
    }
}

} // namespace
} // namespace trenvik
