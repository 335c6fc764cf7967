#include "store/StoreFile.h"

#include "store/StoreError.h"
#include "tests/store/ChildProcess.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"

#include "tests/support/SaveRounds.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <thread>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ChildProcess;

constexpr std::mt19937::result_type Seed = 20240611;
constexpr int UsualRounds = 300;

struct Saver {
    StringList table;
    std::chrono::microseconds beforeLoad;
    std::chrono::microseconds beforeSave;
};

std::string Hex(const StoreStamp& stamp) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const std::uint8_t byte : stamp.digest) {
        hex += Digits[byte >> 4];
        hex += Digits[byte & 0x0F];
    }
    return hex;
}

// What a saver did: "saved" or "changed elsewhere" (or an error), the stamp of the store it
// loaded and the stamp it wrote.
struct Outcome {
    std::string result;
    std::string loaded;
    std::string written;
};

Outcome ParseOutcome(const std::string& report) {
    std::istringstream in(report);
    Outcome outcome;
    std::getline(in, outcome.result);
    std::getline(in, outcome.loaded);
    std::getline(in, outcome.written);
    return outcome;
}

// Starts once every write end of start is closed; then loads the store as a window or
// trenvik-cli does, waits, and saves its own table over what it loaded.
std::unique_ptr<ChildProcess> StartSaver(const fs::path& store, const Saver& saver, const int (&start)[2]) {
    return std::make_unique<ChildProcess>([&](int report) {
        ::close(start[1]);
        char go = 0;
        while (::read(start[0], &go, 1) < 0 && errno == EINTR) {
        }
        std::this_thread::sleep_for(saver.beforeLoad);
        try {
            const test::LoadedTable opened = test::LoadStore(store, "pw");
            if (opened.result != LoadResult::Loaded) {
                test::Report(report, "the store did not open\n");
                return;
            }
            const std::string loaded = Hex(opened.stamp);
            std::this_thread::sleep_for(saver.beforeSave);
            const SavedStore saved = test::SaveStore(store, saver.table, "pw", opened.stamp);
            switch (saved.result) {
            case SaveResult::Saved:
                test::Report(report, "saved\n" + loaded + "\n" + Hex(saved.stamp) + "\n");
                break;
            case SaveResult::ChangedElsewhere:
                test::Report(report, "changed elsewhere\n" + loaded + "\n");
                break;
            case SaveResult::EmptyTable:
                test::Report(report, "empty table\n");
                break;
            }
        } catch (const StoreError& error) {
            test::Report(report, std::string(error.what()) + "\n");
        }
    });
}

// Two processes save different tables over one store at the same moment, round after round.
// After each round the store opens and holds the table of a save that reported success; when
// both succeeded, the second loaded what the first wrote (they took turns, losing nothing);
// and nothing is left but the store, its earlier version and its lock file.
TEST(SaveConcurrencyTest, SavesTakeTurnsAndTheStoreHoldsTheLastOnesTable) {
    test::TestFolder folder;
    const fs::path store = folder / "Activation.db";
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);

    std::mt19937 random(Seed);
    // A save takes some milliseconds, most of them flushing to the disk. Loads spread over a few
    // saves and short waits before saving make the two meet in every order: one loading what the
    // other wrote, both loading the same store, and the second save waiting for the first.
    std::uniform_int_distribution<int> loadDelay(0, 60'000);
    std::uniform_int_distribution<int> saveDelay(0, 5'000);
    std::uniform_int_distribution<int> rows(50, 1000);
    const int rounds = SaveRounds(UsualRounds);
    int bothSaved = 0;
    int oneRefused = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("seed " + std::to_string(Seed) + ", round " + std::to_string(round));
        Saver savers[2];
        for (int i = 0; i < 2; ++i) {
            const int count = rows(random);
            savers[i] = {test::NoiseTable(count, static_cast<std::uint32_t>(2 * round + i)),
                         std::chrono::microseconds(loadDelay(random)), std::chrono::microseconds(saveDelay(random))};
        }
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        auto first = StartSaver(store, savers[0], start);
        auto second = StartSaver(store, savers[1], start);
        ::close(start[0]);
        ::close(start[1]); // both read the end of the pipe at once: go
        const Outcome outcomes[2] = {ParseOutcome(first->report()), ParseOutcome(second->report())};
        ASSERT_TRUE(test::ExitedCleanly(first->wait()) && test::ExitedCleanly(second->wait()));

        const test::LoadedTable loaded = test::LoadStore(store, "pw");
        ASSERT_EQ(loaded.result, LoadResult::Loaded);
        const StringList& lines = loaded.lines;
        for (const Outcome& outcome : outcomes) {
            ASSERT_TRUE(outcome.result == "saved" || outcome.result == "changed elsewhere") << outcome.result;
        }
        const bool saved[2] = {outcomes[0].result == "saved", outcomes[1].result == "saved"};
        ASSERT_TRUE(saved[0] || saved[1]) << "a save was refused although nothing else changed the store";
        int last = saved[0] ? 0 : 1;
        if (saved[0] && saved[1]) {
            last = outcomes[1].loaded == outcomes[0].written ? 1 : 0;
            ASSERT_EQ(outcomes[last].loaded, outcomes[1 - last].written) << "both saved over the same store";
            ++bothSaved;
        } else {
            ++oneRefused;
        }
        ASSERT_TRUE(lines == savers[last].table) << "the store holds " << lines.size() << " lines, not the "
                                                 << savers[last].table.size() << " of the last save";
        ASSERT_EQ(test::Entries(folder.path()),
                  (std::vector<std::string>{"Activation.db", "Activation.db.bak", "Activation.db.lock"}));
    }
    std::printf("%d rounds: both saved, one after the other, %d; one refused as changed elsewhere %d\n", rounds,
                bothSaved, oneRefused);
}

} // namespace
} // namespace trenvik
