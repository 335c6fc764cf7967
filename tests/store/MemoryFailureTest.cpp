// Out of memory while a store is read or written: allocations past a ceiling fail as they
// would on a machine whose memory ran out, with the sanitizers as without them.

#include "store/SimpleXOR.h"
#include "store/StoreFile.h"

#include "store/StoreError.h"
#include "tests/store/AllocationCeiling.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/store/ThrownError.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

namespace trenvik {
namespace {

using test::Described;
using test::ThrownError;

constexpr std::size_t Ceiling = 1 << 20;

// Allocations larger than Ceiling fail while one lives.
class MemoryRunsOut final {
public:
    MemoryRunsOut() { test::RefuseAllocationsOver(Ceiling); }
    ~MemoryRunsOut() { test::AllowEveryAllocation(); }
    MemoryRunsOut(const MemoryRunsOut&) = delete;
    MemoryRunsOut& operator=(const MemoryRunsOut&) = delete;
};

class MemoryFailureTest : public testing::Test {
protected:
    test::TestFolder folder;
    std::filesystem::path store = folder / "Activation.db";
};

TEST_F(MemoryFailureTest, LoadSaysMemoryRanOutNamingTheFile) {
    std::string image(8 * Ceiling, 'a'); // a small file: most of it repeats
    test::SealStore(image, "pw");
    test::WriteBytes(store, image);
    std::optional<StoreError> error;
    {
        const MemoryRunsOut memory;
        error = ThrownError([&] { test::LoadStore(store, "pw"); });
    }
    EXPECT_EQ(Described(error), Described(StoreError::Kind::OutOfMemory,
                                          "\"" + store.string() + "\" を読み込めません: メモリが不足しています"));
    EXPECT_EQ(test::ReadBytes(store), image);
}

TEST_F(MemoryFailureTest, SaveSaysMemoryRanOutNamingTheFileAndLeavesTheStore) {
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    const std::string before = test::ReadBytes(store);
    const StringList large(4, std::string(Ceiling / 2, 'x'));
    std::optional<StoreError> error;
    {
        const MemoryRunsOut memory;
        error = ThrownError([&] { test::SaveStore(store, large, "pw"); });
    }
    EXPECT_EQ(Described(error), Described(StoreError::Kind::OutOfMemory,
                                          "\"" + store.string() + "\" を書き込めません: メモリが不足しています"));
    EXPECT_EQ(test::ReadBytes(store), before);
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
}

// The old store is read under the lock, to see whether it changed; no room for it stops the
// save before anything is written.
TEST_F(MemoryFailureTest, NoRoomToCompareWithTheOldStoreWritesNothing) {
    const StringList old = test::NoiseTable(60000); // its file is larger than the ceiling
    const SavedStore saved = test::SaveStore(store, old, "pw", StoreStamp{});
    ASSERT_EQ(saved.result, SaveResult::Saved);
    ASSERT_GT(std::filesystem::file_size(store), Ceiling);
    const std::string before = test::ReadBytes(store);
    std::optional<StoreError> error;
    {
        const MemoryRunsOut memory;
        error = ThrownError([&] { test::SaveStore(store, test::SmallTable, "pw", saved.stamp); });
    }
    EXPECT_EQ(error ? error->kind() : StoreError::Kind::File, StoreError::Kind::OutOfMemory) << Described(error);
    EXPECT_EQ(test::ReadBytes(store), before);
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
}

} // namespace
} // namespace trenvik
