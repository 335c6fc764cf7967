#include "store/StoreFile.h"

#include "store/SaveSteps.h"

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

int StepsToKill = 0;

void KillAtTheChosenStep() {
    if (--StepsToKill == 0) {
        ::raise(SIGKILL);
    }
}

const StringList TableC = test::NoiseTable(1000, 3);

// A save killed between any two of its steps leaves the store old or new, and an earlier store
// beside it, old or new: never a moment without one.
TEST(SaveKillTest, AKillAtEveryStepLeavesAnEarlierStore) {
    test::TestFolder folder;
    const fs::path store = folder / "Activation.db";
    const fs::path kept = folder / "Activation.db.bak";
    bool finished = false;
    for (int step = 1; !finished && step < 100; ++step) {
        SCOPED_TRACE("killed at step " + std::to_string(step));
        ASSERT_EQ(test::SaveStore(store, TableA, "pw").result, SaveResult::Saved);
        ASSERT_EQ(test::SaveStore(store, TableB, "pw").result, SaveResult::Saved);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0) << "fork failed";
        if (child == 0) {
            StepsToKill = step;
            SaveSteps::SetHook(KillAtTheChosenStep);
            std::_Exit(test::SaveStore(store, TableC, "pw").result == SaveResult::Saved ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished = WIFEXITED(status);
        ASSERT_TRUE(finished ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL) << status;
        const test::LoadedTable now = test::LoadStore(store, "pw");
        ASSERT_EQ(now.result, LoadResult::Loaded);
        EXPECT_TRUE(now.lines == TableB || now.lines == TableC);
        const test::LoadedTable earlier = test::LoadStore(kept, "pw");
        ASSERT_EQ(earlier.result, LoadResult::Loaded);
        EXPECT_TRUE(earlier.lines == (now.lines == TableC ? TableB : TableA) || earlier.lines == TableB);
    }
    EXPECT_TRUE(finished) << "the save never ended by itself";
    ASSERT_EQ(test::SaveStore(store, TableA, "pw").result, SaveResult::Saved);
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
}

} // namespace
} // namespace trenvik
