#include "SaveLock.h"

#include "ChildProcess.h"
#include "SimpleXOR.h"
#include "StoreError.h"
#include "StoreFile.h"
#include "TestFolder.h"
#include "TestTables.h"
#include "ThrownError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ChildProcess;
using test::Described;
using test::ThrownError;

constexpr std::chrono::milliseconds ShortPatience{300};

// A child that holds the save lock of store, says so, then runs whileHeld and holds on
// until it is killed.
std::unique_ptr<ChildProcess> HoldLock(
    const fs::path& store, const std::function<void()>& whileHeld = [] {}) {
    auto child = std::make_unique<ChildProcess>([&](int report) {
        const SaveLock lock(store);
        test::Report(report, "L");
        whileHeld();
        for (;;)
            ::pause();
    });
    EXPECT_EQ(child->nextByte(), 'L');
    return child;
}

class SaveLockTest : public testing::Test {
protected:
    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
};

TEST_F(SaveLockTest, HeldLockMakesAnotherWaitThenGiveUpNamingTheStore) {
    ASSERT_EQ(SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    const auto holder = HoldLock(store);
    EXPECT_EQ(
        Described(ThrownError([&] { SaveLock(store, ShortPatience); })),
        Described(StoreError::Kind::File,
                  "\"" + store.string() + "\" を書き込めません: 他のプログラムが保存を終えるのを待ちきれませんでした"));
}

TEST_F(SaveLockTest, LockOutlivesTheReplacementOfTheStore) {
    ASSERT_EQ(SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    const auto holder = HoldLock(store);
    test::WriteBytes(folder / "next", "the next store");
    fs::rename(folder / "next", store);
    EXPECT_TRUE(ThrownError([&] { SaveLock(store, ShortPatience); }).has_value());
}

TEST_F(SaveLockTest, LockEndsWithTheProcessHoldingIt) {
    const auto holder = HoldLock(store);
    holder->signal(SIGKILL);
    holder->wait();
    EXPECT_EQ(Described(ThrownError([&] { SaveLock(store, std::chrono::milliseconds(0)); })), "no error");
}

TEST_F(SaveLockTest, MissingFolderIsAnErrorNamingTheStore) {
    const fs::path missing = folder / "missing" / "Activation.db";
    EXPECT_EQ(Described(ThrownError([&] { SaveLock(missing, ShortPatience); })),
              Described(StoreError::Kind::File,
                        "\"" + missing.string() + "\" を書き込めません: ファイルまたはフォルダーが見つかりません"));
}

// A save that had to wait for another sees what that one wrote, also when it reaches the
// store through a link from another folder: the lock is the file's, not the link's.
TEST_F(SaveLockTest, SaveThatWaitedSeesTheChangeMadeUnderTheLock) {
    fs::create_directory(folder / "data");
    const fs::path target = folder / "data" / "real.db";
    ASSERT_EQ(SaveStore(target, test::SmallTable, "pw").result, SaveResult::Saved);
    fs::create_symlink(target, store);
    const StoreStamp stamp = StampOfFile(store);
    const StringList theirs = test::NoiseTable(20, 3);
    std::string theirImage = StoreText(theirs);
    SealStore(theirImage, "pw");

    const auto holder = HoldLock(target, [&] {
        std::this_thread::sleep_for(ShortPatience);
        test::WriteBytes(folder / "data" / "theirs", theirImage);
        fs::rename(folder / "data" / "theirs", target);
        std::_Exit(0); // the lock ends here
    });
    const SavedStore saved = SaveStore(store, test::NoiseTable(30, 4), "pw", stamp);
    EXPECT_EQ(saved.result, SaveResult::ChangedElsewhere);
    EXPECT_EQ(saved.stamp, StampOfBytes(theirImage));
    const LoadedStore loaded = LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, theirs);
    EXPECT_TRUE(fs::is_symlink(store));
}

} // namespace
} // namespace trenvik
