#include "TemporaryFile.h"

#include "ChildProcess.h"
#include "StoreError.h"
#include "StoreFile.h"
#include "TestFolder.h"
#include "TestTables.h"
#include "WriteLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <ostream>
#include <set>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ChildProcess;

// Large enough that writing and flushing it takes a while.
const StringList Table = test::NoiseTable(50000);
constexpr int WatchMilliseconds = 30'000;

// Tells of each temporary file a save makes in folder, as it is made.
class TemporaryFileWatch final {
public:
    TemporaryFileWatch(const fs::path& folder, const fs::path& store)
        : m_folder(folder), m_store(store), m_fd(::inotify_init1(IN_CLOEXEC)) {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_CREATE), 0);
    }
    ~TemporaryFileWatch() { ::close(m_fd); }
    TemporaryFileWatch(const TemporaryFileWatch&) = delete;
    TemporaryFileWatch& operator=(const TemporaryFileWatch&) = delete;

    // The next temporary file made; nothing when none comes in time.
    std::optional<fs::path> next() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            while (m_pending.empty()) {
                pollfd ready{m_fd, POLLIN, 0};
                if (::poll(&ready, 1, WatchMilliseconds) <= 0)
                    return std::nullopt;
                const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len > 0)
                        m_pending.push_back(m_folder / event->name);
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            const fs::path path = m_pending.front();
            m_pending.erase(m_pending.begin());
            if (TemporaryFile::isTemporaryName(m_store, path))
                return path;
        }
    }

private:
    fs::path m_folder;
    fs::path m_store;
    int m_fd;
    std::vector<fs::path> m_pending;
};

class TemporaryFileTest : public testing::Test {
protected:
    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
};

// The umask of the saver is wide open, as the one of a careless login would be. Every temporary
// file seen is private or has the store's own permissions, and has them before its first byte.
TEST_F(TemporaryFileTest, TemporaryFileIsNeverReadableByOthers) {
    for (const mode_t storeMode : {0600, 0640}) {
        SCOPED_TRACE("store mode " + std::to_string(storeMode));
        ASSERT_EQ(SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
        fs::permissions(store, static_cast<fs::perms>(storeMode));
        TemporaryFileWatch watch(folder.path(), store);
        ChildProcess saver([&](int) {
            ::umask(0);
            for (;;)
                SaveStore(store, Table, "pw");
        });
        int seen = 0;
        for (int made = 0; made < 8; ++made) {
            const std::optional<fs::path> temporary = watch.next();
            ASSERT_TRUE(temporary) << "no save made a temporary file";
            struct stat info {};
            if (::lstat(temporary->c_str(), &info) != 0)
                continue; // already in the store's place
            ++seen;
            const mode_t mode = info.st_mode & 07777;
            EXPECT_TRUE(mode == 0600 || mode == storeMode) << std::oct << mode;
            if (info.st_size > 0) {
                EXPECT_EQ(mode, storeMode) << "written before its permissions were set";
            }
        }
        EXPECT_GT(seen, 0) << "no temporary file was caught before it took the store's place";
    }
}

// How a save is ended while its temporary file lies beside the store.
struct EndingCase {
    const char* name;
    int signal;
};

void PrintTo(const EndingCase& c, std::ostream* out) {
    *out << c.name;
}

const EndingCase EndingCases[] = {{"Terminate", SIGTERM}, {"HangUp", SIGHUP}, {"Interrupt", SIGINT}};

class SaveEndedBySignalTest : public TemporaryFileTest, public testing::WithParamInterface<EndingCase> {};

// The signal comes while the saver is stopped with its temporary file made and not yet in
// place; it ends the saver, and the temporary file goes with it.
TEST_P(SaveEndedBySignalTest, TemporaryFileIsRemoved) {
    ASSERT_EQ(SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    TemporaryFileWatch watch(folder.path(), store);
    bool caught = false;
    for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
        ChildProcess saver([&](int) { SaveStore(store, Table, "pw"); });
        const std::optional<fs::path> temporary = watch.next();
        ASSERT_TRUE(temporary) << "the save made no temporary file";
        saver.stop();
        caught = fs::exists(fs::symlink_status(*temporary));
        if (caught)
            saver.signal(GetParam().signal);
        saver.signal(SIGCONT);
        const int status = saver.wait();
        if (caught) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << "status " << status;
        }
    }
    ASSERT_TRUE(caught) << "no save was stopped with its temporary file made";
    EXPECT_EQ(test::Entries(folder.path()), std::vector<std::string>{"Activation.db"});
    const LoadedStore loaded = LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, test::SmallTable);
}

INSTANTIATE_TEST_SUITE_P(Signal, SaveEndedBySignalTest, testing::ValuesIn(EndingCases),
                         [](const testing::TestParamInfo<EndingCase>& tested) {
                             return std::string(tested.param.name);
                         });

// A write past the file size limit is a write error like a full disk's, naming the store, and the
// saver goes on with its work.
TEST_F(TemporaryFileTest, SavePastTheFileSizeLimitFailsNamingTheStoreAndLeavesNoTemporaryFile) {
    ASSERT_EQ(SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    ChildProcess saver([&](int report) {
        TreatWriteLimitAsError();
        const rlimit limit{64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SaveStore(store, Table, "pw");
            test::Report(report, "saved");
        } catch (const StoreError& error) {
            test::Report(report, error.what());
        }
    });
    EXPECT_EQ(saver.report(), "\"" + store.string() + "\" を書き込めません: ファイルが大きすぎます");
    EXPECT_TRUE(test::ExitedCleanly(saver.wait()));
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
    const LoadedStore loaded = LoadStore(store, "pw");
    EXPECT_EQ(loaded.lines, test::SmallTable);
}

// A program that handles the signal itself goes on, and its save with it.
TEST_F(TemporaryFileTest, SaveOfAProgramIgnoringTheSignalGoesOn) {
    ASSERT_EQ(SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    TemporaryFileWatch watch(folder.path(), store);
    ChildProcess saver([&](int) {
        std::signal(SIGTERM, SIG_IGN);
        SaveStore(store, Table, "pw");
    });
    ASSERT_TRUE(watch.next());
    saver.signal(SIGTERM);
    EXPECT_TRUE(test::ExitedCleanly(saver.wait()));
    const LoadedStore loaded = LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, Table);
}

} // namespace
} // namespace trenvik
