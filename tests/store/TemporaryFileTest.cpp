#include "store/TemporaryFile.h"

#include "store/StoreError.h"
#include "store/StoreFile.h"
#include "store/WriteLimit.h"
#include "tests/store/ChildProcess.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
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
                if (::poll(&ready, 1, WatchMilliseconds) <= 0) {
                    return std::nullopt;
                }
                const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len > 0) {
                        m_pending.push_back(m_folder / event->name);
                    }
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            }
            const fs::path path = m_pending.front();
            m_pending.erase(m_pending.begin());
            if (TemporaryFile::isTemporaryName(m_store, path)) {
                return path;
            }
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

// A saver that makes its temporary file, stops itself there, and once let go writes what the
// store holds already and puts it in place. Stopping at a fixed point, not at a moment caught
// from outside, keeps the test's outcome the same however busy the machine is.
ChildProcess StartSaverStoppingAtItsFile(const fs::path& store, const std::function<void()>& first = {}) {
    return ChildProcess([store, first](int) {
        if (first) {
            first();
        }
        const PieceList image{test::ReadBytes(store)};
        TemporaryFile temporary(store);
        ::raise(SIGSTOP);
        temporary.write(image);
        temporary.replaceStore();
    });
}

// The temporary file lying beside the store, or nothing.
std::optional<fs::path> TemporaryFileBeside(const fs::path& store) {
    for (const fs::directory_entry& entry : fs::directory_iterator(store.parent_path())) {
        if (TemporaryFile::isTemporaryName(store, entry.path())) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// The umask of the saver is wide open, as the one of a careless login would be. The temporary
// file is private or has the store's own permissions from the moment it appears, and has the
// store's before its first byte.
TEST_F(TemporaryFileTest, TemporaryFileIsNeverReadableByOthers) {
    for (const mode_t storeMode : {0600, 0640}) {
        SCOPED_TRACE("store mode " + std::to_string(storeMode));
        ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
        fs::permissions(store, static_cast<fs::perms>(storeMode));
        TemporaryFileWatch watch(folder.path(), store);
        ChildProcess saver = StartSaverStoppingAtItsFile(store, [] { ::umask(0); });

        const std::optional<fs::path> temporary = watch.next();
        ASSERT_TRUE(temporary) << "the saver made no temporary file";
        struct stat appeared {};
        ASSERT_EQ(::lstat(temporary->c_str(), &appeared), 0);
        const mode_t firstMode = appeared.st_mode & 07777;
        EXPECT_TRUE(firstMode == 0600 || firstMode == storeMode) << std::oct << firstMode;

        saver.awaitStop();
        struct stat made {};
        ASSERT_EQ(::lstat(temporary->c_str(), &made), 0) << "the saver did not stop with its file made";
        EXPECT_EQ(made.st_mode & 07777, storeMode) << std::oct << (made.st_mode & 07777);
        EXPECT_EQ(made.st_size, 0);
        saver.signal(SIGCONT);
        EXPECT_TRUE(test::ExitedCleanly(saver.wait()));
        EXPECT_EQ(fs::status(store).permissions(), static_cast<fs::perms>(storeMode));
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
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    ChildProcess saver = StartSaverStoppingAtItsFile(store);
    saver.awaitStop();
    ASSERT_TRUE(TemporaryFileBeside(store)) << "the saver did not stop with its file made";

    saver.signal(GetParam().signal);
    saver.signal(SIGCONT);
    const int status = saver.wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().signal) << "status " << status;
    EXPECT_FALSE(TemporaryFileBeside(store)) << "the temporary file is left";
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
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
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    ChildProcess saver([&](int report) {
        TreatWriteLimitAsError();
        const rlimit limit{rlim_t{64} * 1024, rlim_t{64} * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            test::SaveStore(store, Table, "pw");
            test::Report(report, "saved");
        } catch (const StoreError& error) {
            test::Report(report, error.what());
        }
    });
    EXPECT_EQ(saver.report(), "\"" + store.string() + "\" を書き込めません: ファイルが大きすぎます");
    EXPECT_TRUE(test::ExitedCleanly(saver.wait()));
    EXPECT_FALSE(test::HoldsTemporaryFile(folder.path()));
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.lines, test::SmallTable);
}

// A program that handles the signal itself goes on, and its save with it.
TEST_F(TemporaryFileTest, SaveOfAProgramIgnoringTheSignalGoesOn) {
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    TemporaryFileWatch watch(folder.path(), store);
    ChildProcess saver([&](int) {
        std::signal(SIGTERM, SIG_IGN);
        test::SaveStore(store, Table, "pw");
    });
    ASSERT_TRUE(watch.next());
    saver.signal(SIGTERM);
    EXPECT_TRUE(test::ExitedCleanly(saver.wait()));
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, Table);
}

} // namespace
} // namespace trenvik
