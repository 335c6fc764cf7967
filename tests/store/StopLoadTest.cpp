// An open stopped by its progress callback, as キャンセル stops it, leaves no codec thread running.

#include "store/StoreFile.h"

#include "store/WorkerPool.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace trenvik {
namespace {

// The threads of this process, as the system counts them.
int ThreadsNow() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Threads:")) {
            return std::stoi(line.substr(8));
        }
    }
    ADD_FAILURE() << "no thread count in /proc/self/status";
    return -1;
}

struct StoreCase {
    const char* name;
    StringList (*lines)();
};

void PrintTo(const StoreCase& tested, std::ostream* out) {
    *out << tested.name;
}

// Both with several blocks: lines whose blocks are read on the codec's threads, and one line of
// runs whose first block is handed as it comes while the threads read ahead.
const StoreCase StoreCases[] = {
    {"Records", [] { return test::NoiseTable(60000); }},
    {"LongRuns", [] { return StringList{std::string(60'000'000, 'a')}; }},
};

class StopLoadTest : public testing::TestWithParam<StoreCase> {
protected:
    test::TestFolder folder;
    std::filesystem::path store = folder / "Activation.db";
};

TEST_P(StopLoadTest, StoppingAtTheFirstReportStopsAndJoinsEveryThread) {
    ASSERT_EQ(test::SaveStore(store, GetParam().lines(), "pw").result, SaveResult::Saved);
    const int before = ThreadsNow();
    int during = 0;
    int reports = 0;
    const auto stopAtOnce = [&](double) {
        ++reports;
        during = ThreadsNow();
        return false;
    };
    const LoadedStore loaded = LoadStore(
        store, "pw", [](std::string_view) {}, stopAtOnce);
    EXPECT_EQ(loaded.result, LoadResult::Stopped);
    EXPECT_EQ(reports, 1);
    if (CodecThreads() > 1) {
        EXPECT_GT(during, before);
    }
    EXPECT_EQ(ThreadsNow(), before);
}

INSTANTIATE_TEST_SUITE_P(Stores, StopLoadTest, testing::ValuesIn(StoreCases),
                         [](const testing::TestParamInfo<StoreCase>& tested) { return tested.param.name; });

} // namespace
} // namespace trenvik
