#include "store/SimpleXOR.h"
#include "store/StoreFile.h"

#include "store/StoreError.h"
#include "tests/store/ChildProcess.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace trenvik {
namespace {

namespace fs = std::filesystem;

using test::ReadBytes;
using test::SmallTable;
using test::WriteBytes;

// Sealed, far larger than the small disk, which is larger than the file size limit.
const StringList NewTable = test::NoiseTable(2000);
constexpr std::size_t SmallDiskBytes = std::size_t{32} * 1024;
constexpr rlim_t FileSizeLimitBytes = rlim_t{8} * 1024;

struct StorePaths {
    fs::path folder;
    fs::path store = folder / "Activation.db";
    // Shaped as a save names its temporary files, so that a save takes it for one a killed save left.
    fs::path leftover = folder / "Activation.db.0123456789abcdef.tmp";
};

using CannotMake = std::optional<std::string>;

CannotMake SystemRefused(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The immutable attribute stops even root from creating, removing or renaming anything.
bool SetImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// One way a disk refuses a save. Prepared before the old store is written and armed after;
// the destructor gives the folder back, so that it can be removed.
class Fault {
public:
    virtual ~Fault() = default;
    virtual CannotMake prepare(const StorePaths&) { return {}; }
    virtual CannotMake arm(const StorePaths&) { return {}; }
    // Runs in the saving process just before the save.
    virtual CannotMake enterSaver() const { return {}; }
};

// A tmpfs of a few pages over the folder: room for a small store, none for a large one.
class SmallDisk final : public Fault {
public:
    explicit SmallDisk(bool readOnly) : m_readOnly(readOnly) {}
    ~SmallDisk() override {
        if (!m_mountPoint.empty()) {
            ::umount2(m_mountPoint.c_str(), MNT_DETACH);
        }
    }

    CannotMake prepare(const StorePaths& paths) override {
        const std::string options = "size=" + std::to_string(SmallDiskBytes);
        if (::mount("trenvik-test", paths.folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            return SystemRefused("mounting a tmpfs");
        }
        m_mountPoint = paths.folder;
        return {};
    }
    CannotMake arm(const StorePaths& paths) override {
        if (m_readOnly && ::mount(nullptr, paths.folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
            return SystemRefused("remounting the tmpfs read-only");
        }
        return {};
    }

private:
    bool m_readOnly;
    fs::path m_mountPoint;
};

class FileSizeLimit final : public Fault {
public:
    CannotMake enterSaver() const override {
        const rlimit limit{FileSizeLimitBytes, FileSizeLimitBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return SystemRefused("setrlimit");
        }
        std::signal(SIGXFSZ, SIG_IGN); // write() then fails with EFBIG instead of killing the saver
        return {};
    }
};

// Permissions do not stop root: then the saver becomes nobody; otherwise the folder loses
// its write permission.
class NoPermission final : public Fault {
public:
    ~NoPermission() override {
        std::error_code ignored; // the folder is removed next; that reports what is wrong
        if (!m_folder.empty()) {
            fs::permissions(m_folder, fs::perms::owner_all, ignored);
        }
    }

    CannotMake arm(const StorePaths& paths) override {
        if (::geteuid() != 0) {
            fs::permissions(paths.folder, fs::perms::owner_read | fs::perms::owner_exec);
            m_folder = paths.folder;
        }
        return {};
    }
    CannotMake enterSaver() const override {
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            return SystemRefused("becoming nobody");
        }
        return {};
    }

private:
    fs::path m_folder;
};

// The folder made immutable.
class ImmutableFolder final : public Fault {
public:
    ~ImmutableFolder() override {
        if (!m_path.empty()) {
            SetImmutable(m_path, false);
        }
    }

    CannotMake arm(const StorePaths& paths) override {
        if (!SetImmutable(paths.folder, true)) {
            return SystemRefused("setting the immutable attribute");
        }
        m_path = paths.folder;
        return {};
    }

private:
    fs::path m_path;
};

// The store marked read-only: no one has write permission, which even root is held to.
class ReadOnlyStore final : public Fault {
public:
    CannotMake arm(const StorePaths& paths) override {
        fs::permissions(paths.store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        return {};
    }
};

// The store writable by its owner only, in a folder anyone may write: the saver, another user,
// could replace it through the folder, and must not.
class OthersStore final : public Fault {
public:
    CannotMake arm(const StorePaths& paths) override {
        if (::geteuid() != 0) {
            return "only root can save as another user";
        }
        fs::permissions(paths.folder, fs::perms::all);
        fs::permissions(paths.store, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::others_read);
        return {};
    }
    CannotMake enterSaver() const override { return m_nobody.enterSaver(); }

private:
    NoPermission m_nobody;
};

// Something other than a regular file at the store's name: a folder with something in it, or a pipe.
class InTheStoresPlace final : public Fault {
public:
    enum class What { Folder, Pipe };
    explicit InTheStoresPlace(What what) : m_what(what) {}

    CannotMake prepare(const StorePaths& paths) override {
        if (m_what == What::Folder) {
            fs::create_directories(paths.store / "inside");
        } else if (::mkfifo(paths.store.c_str(), 0600) != 0) {
            return SystemRefused("mkfifo");
        }
        return {};
    }

private:
    What m_what;
};

// Everything under folder: each entry's kind and, for files and links, what it holds.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            entries[name] = "folder";
        } else if (!entry.is_regular_file()) {
            entries[name] = "special file"; // reading a pipe would wait for a writer
        } else {
            const std::string bytes = ReadBytes(entry.path());
            entries[name] = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                            std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return entries;
}

// Saves table in a child process, where the fault may change the saver's own rights and limits.
// What the save did: "saved", "not saved", or the kind and message of the error it threw.
std::string SaveInChild(const Fault& fault, const fs::path& store, const StringList& table) {
    test::ChildProcess saver([&](int report) {
        if (const CannotMake why = fault.enterSaver()) {
            test::Report(report, "the saver could not be limited: " + *why);
            return;
        }
        try {
            test::Report(report,
                         test::SaveStore(store, table, "pw").result == SaveResult::Saved ? "saved" : "not saved");
        } catch (const StoreError& error) {
            test::Report(report, (error.kind() == StoreError::Kind::File ? "file error: " : "other store error: ") +
                                     std::string(error.what()));
        }
    });
    std::string report = saver.report();
    const int status = saver.wait();
    if (!test::ExitedCleanly(status)) {
        ADD_FAILURE() << "the saving process ended with status " << status;
    }
    return report;
}

template <typename T, typename... Args> std::function<std::unique_ptr<Fault>()> Make(Args... args) {
    return [=] { return std::make_unique<T>(args...); };
}

template <typename Case> std::string NameOf(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

struct FaultCase {
    const char* name;
    std::function<std::unique_ptr<Fault>()> make;
    bool oldStore; // whether a store was saved before the fault
    const char* reason;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const FaultCase FaultCases[] = {
    {"NoSpaceLeft", Make<SmallDisk>(false), true, "ディスクの空き領域が不足しています"},
    {"FileSizeLimit", Make<FileSizeLimit>(), true, "ファイルが大きすぎます"},
    {"NoPermission", Make<NoPermission>(), true, "アクセスが拒否されました"},
    {"ImmutableFolder", Make<ImmutableFolder>(), true, "アクセスが拒否されました"},
    {"ReadOnlyFileSystem", Make<SmallDisk>(true), true, "読み取り専用のファイルシステムです"},
    {"ReadOnlyStore", Make<ReadOnlyStore>(), true, "読み取り専用のファイルです"},
    {"AnotherUsersStore", Make<OthersStore>(), true, "アクセスが拒否されました"},
    {"StoreIsAFolder", Make<InTheStoresPlace>(InTheStoresPlace::What::Folder), false, "フォルダーです"},
    {"StoreIsAPipe", Make<InTheStoresPlace>(InTheStoresPlace::What::Pipe), false,
     "通常のファイルではありません（パイプやデバイスなど）"},
};

class SaveFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        std::string image = StoreText(NewTable);
        test::SealStore(image, "pw");
        ASSERT_GT(image.size(), SmallDiskBytes);
        static_assert(SmallDiskBytes > FileSizeLimitBytes);
    }

    test::TestFolder folder;
    StorePaths paths{folder.path()};
};

TEST_P(SaveFaultTest, FailsNamingFileAndReasonAndLeavesTheFolderAsItWas) {
    const FaultCase& c = GetParam();
    const std::unique_ptr<Fault> fault = c.make();
    if (const CannotMake why = fault->prepare(paths)) {
        GTEST_SKIP() << *why;
    }
    if (c.oldStore) {
        ASSERT_EQ(test::SaveStore(paths.store, SmallTable, "pw").result, SaveResult::Saved);
    }
    if (const CannotMake why = fault->arm(paths)) {
        GTEST_SKIP() << *why;
    }
    // The lock file, made by the first save to come, is the store's from then on.
    const auto withoutLock = [this] {
        auto files = Snapshot(paths.folder);
        files.erase(paths.store.filename().string() + ".lock");
        return files;
    };
    const auto before = withoutLock();

    EXPECT_EQ(SaveInChild(*fault, paths.store, NewTable),
              "file error: \"" + paths.store.string() + "\" を書き込めません: " + c.reason);

    EXPECT_EQ(withoutLock(), before);
    if (c.oldStore) {
        const test::LoadedTable loaded = test::LoadStore(paths.store, "pw");
        EXPECT_EQ(loaded.result, LoadResult::Loaded);
        EXPECT_EQ(loaded.lines, SmallTable);
    }
}

INSTANTIATE_TEST_SUITE_P(Disk, SaveFaultTest, testing::ValuesIn(FaultCases), NameOf<FaultCase>);

// Things a killed save, or someone else, may have left beside the store. What a save names
// its temporary files by goes, never what a link there points to, and never a folder.
struct LeftoverCase {
    const char* name;
    std::function<CannotMake(const StorePaths&)> leave;
    bool removed;
};

void PrintTo(const LeftoverCase& c, std::ostream* out) {
    *out << c.name;
}

const LeftoverCase LeftoverCases[] = {
    // What a save of a private store leaves when killed after giving the new file its permissions.
    {"ReadOnlyFile",
     [](const StorePaths& paths) -> CannotMake {
         WriteBytes(paths.leftover, "half a store");
         fs::permissions(paths.leftover, fs::perms::owner_read);
         return {};
     },
     true},
    {"LinkToAnotherFile",
     [](const StorePaths& paths) -> CannotMake {
         WriteBytes(paths.folder / "other.txt", "not the store's");
         fs::create_symlink("other.txt", paths.leftover);
         return {};
     },
     true},
    {"LinkToTheStore",
     [](const StorePaths& paths) -> CannotMake {
         fs::create_symlink("Activation.db", paths.leftover);
         return {};
     },
     true},
    {"LinkToNowhere",
     [](const StorePaths& paths) -> CannotMake {
         fs::create_symlink(paths.folder / "never", paths.leftover);
         return {};
     },
     true},
    {"Folder",
     [](const StorePaths& paths) -> CannotMake {
         fs::create_directories(paths.leftover / "inside");
         return {};
     },
     false},
    {"ImmutableFile",
     [](const StorePaths& paths) -> CannotMake {
         WriteBytes(paths.leftover, "not the saver's to remove");
         if (!SetImmutable(paths.leftover, true)) {
             return SystemRefused("setting the immutable attribute");
         }
         return {};
     },
     false},
    {"OtherNames",
     [](const StorePaths& paths) -> CannotMake {
         for (const char* name : {"Activation.db.tmp", "Activation.db.0123456789abcdeg.tmp",
                                  "Activation.db.0123456789abcdef.tmp~", "Other.db.0123456789abcdef.tmp"}) {
             WriteBytes(paths.folder / name, "someone else's");
         }
         return {};
     },
     false},
};

class LeftoverTest : public testing::TestWithParam<LeftoverCase> {
protected:
    void TearDown() override { SetImmutable(paths.leftover, false); }

    test::TestFolder folder;
    StorePaths paths{folder.path()};
};

TEST_P(LeftoverTest, SaveRemovesWhatKilledSavesLeftAndTouchesNothingElse) {
    ASSERT_EQ(test::SaveStore(paths.store, SmallTable, "pw").result, SaveResult::Saved);
    if (const CannotMake why = GetParam().leave(paths)) {
        GTEST_SKIP() << *why;
    }
    auto expected = Snapshot(paths.folder);
    expected.erase(paths.store.filename().string());
    if (GetParam().removed) {
        expected.erase(paths.leftover.filename().string());
    }

    EXPECT_EQ(SaveInChild(Fault{}, paths.store, NewTable), "saved");

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(paths.store)));
    auto after = Snapshot(paths.folder);
    after.erase(paths.store.filename().string());
    EXPECT_EQ(after.erase(paths.store.filename().string() + ".bak"), 1U) << "the store replaced was not kept";
    EXPECT_EQ(after, expected);
    const test::LoadedTable loaded = test::LoadStore(paths.store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, NewTable);
}

INSTANTIATE_TEST_SUITE_P(Leftover, LeftoverTest, testing::ValuesIn(LeftoverCases), NameOf<LeftoverCase>);

} // namespace
} // namespace trenvik
