#include "StoreStamp.h"

#include "SimpleXOR.h"
#include "TestFolder.h"
#include "TestTables.h"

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
    EXPECT_EQ(StampOfFile(store), StoreStamp{});
    StoreStamp stamp = StampOfBytes("stale");
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw", stamp), LoadResult::NoFile);
    EXPECT_EQ(stamp, StoreStamp{});
}

TEST_F(StoreStampTest, FileStampIsItsSizeAndTheDigestOfItsBytes) {
    WriteBytes(store, "abc");
    EXPECT_EQ(StampOfFile(store), (StoreStamp{true, 3, Sha512::digest("abc")}));
}

TEST_F(StoreStampTest, SaveAndLoadGiveTheStampOfTheFileOnDisk) {
    StoreStamp saved;
    ASSERT_EQ(SaveStore(store, SmallTable, "pw", saved), SaveResult::Saved);
    EXPECT_EQ(saved, StampOfFile(store));
    EXPECT_EQ(saved.size, fs::file_size(store));

    StoreStamp loaded;
    StringList lines;
    ASSERT_EQ(LoadStore(store, lines, "pw", loaded), LoadResult::Loaded);
    EXPECT_EQ(loaded, saved);
}

TEST_F(StoreStampTest, NothingWrittenOrLoadedLeavesTheStampAsItWas) {
    StoreStamp stamp;
    ASSERT_EQ(SaveStore(store, SmallTable, "pw", stamp), SaveResult::Saved);
    const StoreStamp before = stamp;
    EXPECT_EQ(SaveStore(store, {}, "pw", stamp), SaveResult::EmptyTable);
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "wrong", stamp), LoadResult::WrongPassword);
    EXPECT_EQ(stamp, before);
}

// What another program may do to the store after this one saved it.
struct ChangeCase {
    const char* name;
    std::function<void(const fs::path&)> change;
    bool sameStamp;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

const ChangeCase ChangeCases[] = {
    {"SavedAgainUnchanged", [](const fs::path& store) { SaveStore(store, SmallTable, "pw"); }, true},
    {"SavedWithAnotherTable", [](const fs::path& store) { SaveStore(store, test::NoiseTable(2), "pw"); }, false},
    {"SavedWithAnotherPassword", [](const fs::path& store) { SaveStore(store, SmallTable, "pw2"); }, false},
    {"OneByteChanged",
     [](const fs::path& store) {
         std::string bytes = ReadBytes(store);
         bytes[bytes.size() / 2] ^= 1;
         WriteBytes(store, bytes);
     },
     false},
    {"Removed", [](const fs::path& store) { fs::remove(store); }, false},
};

class StoreChangedElsewhereTest : public StoreStampTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(StoreChangedElsewhereTest, StampOfTheFileTellsWhetherItChanged) {
    StoreStamp saved;
    ASSERT_EQ(SaveStore(store, SmallTable, "pw", saved), SaveResult::Saved);
    GetParam().change(store);
    EXPECT_EQ(StampOfFile(store) == saved, GetParam().sameStamp);
}

TEST_P(StoreChangedElsewhereTest, SaveReplacesOnlyTheFileItExpectsAndTellsWhatItFound) {
    StoreStamp stamp;
    ASSERT_EQ(SaveStore(store, SmallTable, "pw", stamp), SaveResult::Saved);
    GetParam().change(store);
    const StoreStamp found = StampOfFile(store);
    const std::string before = fs::exists(store) ? ReadBytes(store) : std::string();

    const StringList ours = test::NoiseTable(3);
    const SaveResult result = SaveStore(store, ours, "pw", stamp);
    if (GetParam().sameStamp) {
        EXPECT_EQ(result, SaveResult::Saved);
        EXPECT_EQ(stamp, StampOfFile(store));
        return;
    }
    EXPECT_EQ(result, SaveResult::ChangedElsewhere);
    EXPECT_EQ(stamp, found);
    EXPECT_EQ(fs::exists(store), found.exists);
    if (found.exists) {
        EXPECT_EQ(ReadBytes(store), before);
    }
    // Saving over what it found now succeeds.
    EXPECT_EQ(SaveStore(store, ours, "pw", stamp), SaveResult::Saved);
    StringList lines;
    EXPECT_EQ(LoadStore(store, lines, "pw"), LoadResult::Loaded);
    EXPECT_EQ(lines, ours);
}

INSTANTIATE_TEST_SUITE_P(Change, StoreChangedElsewhereTest, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& tested) {
                             return std::string(tested.param.name);
                         });

} // namespace
} // namespace trenvik
