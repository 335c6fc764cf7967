#include "store/StoreFile.h"

#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

constexpr int Trials = 200;
constexpr std::mt19937::result_type Seed = 20240607;

// Different sizes, so that a file mixing the two cannot pass for either.
const StringList TableA = test::NoiseTable(2000, 1);
const StringList TableB = test::NoiseTable(3000, 2);

// A child that saves first and then the other table in turn until it is killed.
pid_t StartSaving(const fs::path& store, const StringList& first, const StringList& second) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (;;) {
            test::SaveStore(store, first, "pw");
            test::SaveStore(store, second, "pw");
        }
    }
    return child;
}

std::chrono::microseconds TimeOfOneSave(const fs::path& store) {
    const auto start = std::chrono::steady_clock::now();
    test::SaveStore(store, TableB, "pw");
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

TEST(SaveKillTest, KilledSaveLeavesTheOldOrTheNewTable) {
    test::TestFolder folder;
    const fs::path store = folder / "Activation.db";
    const auto saveTime = TimeOfOneSave(store);
    ASSERT_EQ(test::SaveStore(store, TableA, "pw").result, SaveResult::Saved);
    bool holdsA = true;

    // Kills spread over two saves, so they land in every step of one.
    std::mt19937 random(Seed);
    std::uniform_int_distribution<std::chrono::microseconds::rep> delay(0, 2 * saveTime.count());
    for (int trial = 0; trial < Trials; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(Seed) + ", trial " + std::to_string(trial));
        // The first save of each child changes the table, so a kill in it finds old or new.
        const pid_t child = holdsA ? StartSaving(store, TableB, TableA) : StartSaving(store, TableA, TableB);
        ASSERT_GT(child, 0) << "fork failed";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saver ended by itself: " << status;

        const test::LoadedTable loaded = test::LoadStore(store, "pw");
        ASSERT_EQ(loaded.result, LoadResult::Loaded);
        holdsA = loaded.lines == TableA;
        ASSERT_TRUE(holdsA || loaded.lines == TableB) << "the store holds " << loaded.lines.size() << " other lines";
    }

    ASSERT_EQ(test::SaveStore(store, TableA, "pw").result, SaveResult::Saved);
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
}

} // namespace
} // namespace trenvik
