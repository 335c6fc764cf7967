#include "SimpleXOR.h"

#include "StoreError.h"
#include "TestFolder.h"
#include "TestTables.h"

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
constexpr std::size_t SmallDiskBytes = 32 * 1024;
constexpr rlim_t FileSizeLimitBytes = 8 * 1024;

struct StorePaths {
    fs::path folder;
    fs::path store = folder / "Activation.db";
    fs::path temporary = folder / "Activation.db.tmp";
};

using CannotMake = std::optional<std::string>;

CannotMake SystemRefused(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The immutable attribute stops even root from creating, removing or renaming anything.
bool SetImmutable(const fs::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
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
        if (!m_mountPoint.empty())
            ::umount2(m_mountPoint.c_str(), MNT_DETACH);
    }

    CannotMake prepare(const StorePaths& paths) override {
        const std::string options = "size=" + std::to_string(SmallDiskBytes);
        if (::mount("trenvik-test", paths.folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return SystemRefused("mounting a tmpfs");
        m_mountPoint = paths.folder;
        return {};
    }
    CannotMake arm(const StorePaths& paths) override {
        if (m_readOnly && ::mount(nullptr, paths.folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return SystemRefused("remounting the tmpfs read-only");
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
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return SystemRefused("setrlimit");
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
        if (!m_folder.empty())
            fs::permissions(m_folder, fs::perms::owner_all, ignored);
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
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            return SystemRefused("becoming nobody");
        return {};
    }

private:
    fs::path m_folder;
};

// Immutable: the folder itself, or a file lying at the temporary name.
class Immutable final : public Fault {
public:
    enum class What { Folder, FileAtTemporaryName };
    explicit Immutable(What what) : m_what(what) {}
    ~Immutable() override {
        if (!m_path.empty())
            SetImmutable(m_path, false);
    }

    CannotMake arm(const StorePaths& paths) override {
        const fs::path path = m_what == What::Folder ? paths.folder : paths.temporary;
        if (m_what == What::FileAtTemporaryName)
            WriteBytes(path, "not the saver's to remove");
        if (!SetImmutable(path, true))
            return SystemRefused("setting the immutable attribute");
        m_path = path;
        return {};
    }

private:
    What m_what;
    fs::path m_path;
};

// A folder with something in it at the store's name or at the temporary name.
class FolderInTheWay final : public Fault {
public:
    enum class At { Store, TemporaryName };
    explicit FolderInTheWay(At at) : m_at(at) {}

    CannotMake prepare(const StorePaths& paths) override {
        if (m_at == At::Store)
            fs::create_directories(paths.store / "inside");
        return {};
    }
    CannotMake arm(const StorePaths& paths) override {
        if (m_at == At::TemporaryName)
            fs::create_directories(paths.temporary / "inside");
        return {};
    }

private:
    At m_at;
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
        } else {
            const std::string bytes = ReadBytes(entry.path());
            entries[name] = "file of " + std::to_string(bytes.size()) + " bytes, hash " +
                            std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return entries;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
}

std::string ReadAll(int fd) {
    std::string bytes;
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (got > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        else if (errno != EINTR)
            break;
    }
    return bytes;
}

// Saves table in a child process, where the fault may change the saver's own rights and limits.
// What the save did: "saved", "not saved", or the kind and message of the error it threw.
std::string SaveInChild(const Fault& fault, const fs::path& store, const StringList& table) {
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string report;
        if (const CannotMake why = fault.enterSaver()) {
            report = "the saver could not be limited: " + *why;
        } else {
            try {
                report = SaveStore(store, table, "pw") ? "saved" : "not saved";
            } catch (const StoreError& error) {
                report = (error.kind() == StoreError::Kind::File ? "file error: " : "other store error: ") +
                         std::string(error.what());
            }
        }
        WriteAll(channel[1], report);
        std::_Exit(0);
    }
    ::close(channel[1]);
    const std::string report = child > 0 ? ReadAll(channel[0]) : "fork: " + std::string(std::strerror(errno));
    ::close(channel[0]);
    int status = 0;
    if (child > 0 && (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        ADD_FAILURE() << "the saving process ended with status " << status;
    return report;
}

template <typename T, typename... Args> std::function<std::unique_ptr<Fault>()> Make(Args... args) {
    return [=] { return std::make_unique<T>(args...); };
}

template <typename Case> std::string NameOf(const testing::TestParamInfo<Case>& tested) {
    return tested.param.name;
}

enum class Named { Store, TemporaryFile };

struct FaultCase {
    const char* name;
    std::function<std::unique_ptr<Fault>()> make;
    bool oldStore; // whether a store was saved before the fault
    Named named;
    const char* action;
    const char* reason;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

const FaultCase FaultCases[] = {
    {"NoSpaceLeft", Make<SmallDisk>(false), true, Named::TemporaryFile, "を書き込めません",
     "ディスクの空き領域が不足しています"},
    {"FileSizeLimit", Make<FileSizeLimit>(), true, Named::TemporaryFile, "を書き込めません", "ファイルが大きすぎます"},
    {"NoPermission", Make<NoPermission>(), true, Named::TemporaryFile, "を書き込めません", "アクセスが拒否されました"},
    {"ImmutableFolder", Make<Immutable>(Immutable::What::Folder), true, Named::TemporaryFile, "を書き込めません",
     "アクセスが拒否されました"},
    {"ReadOnlyFileSystem", Make<SmallDisk>(true), true, Named::TemporaryFile, "を書き込めません",
     "読み取り専用のファイルシステムです"},
    {"StoreIsAFolder", Make<FolderInTheWay>(FolderInTheWay::At::Store), false, Named::Store, "を置き換えられません",
     "フォルダーです"},
    {"TemporaryNameIsAFolder", Make<FolderInTheWay>(FolderInTheWay::At::TemporaryName), true, Named::TemporaryFile,
     "を書き込めません", "フォルダーです"},
    {"TemporaryNameIsAnImmutableFile", Make<Immutable>(Immutable::What::FileAtTemporaryName), true,
     Named::TemporaryFile, "を書き込めません", "アクセスが拒否されました"},
};

class SaveFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        std::string image = StoreText(NewTable);
        SealStore(image, "pw");
        ASSERT_GT(image.size(), SmallDiskBytes);
        static_assert(SmallDiskBytes > FileSizeLimitBytes);
    }

    test::TestFolder folder;
    StorePaths paths{folder.path()};
};

TEST_P(SaveFaultTest, FailsNamingFileAndReasonAndLeavesTheFolderAsItWas) {
    const FaultCase& c = GetParam();
    const std::unique_ptr<Fault> fault = c.make();
    if (const CannotMake why = fault->prepare(paths))
        GTEST_SKIP() << *why;
    if (c.oldStore) {
        ASSERT_TRUE(SaveStore(paths.store, SmallTable, "pw"));
    }
    if (const CannotMake why = fault->arm(paths))
        GTEST_SKIP() << *why;
    const auto before = Snapshot(paths.folder);

    const fs::path& named = c.named == Named::Store ? paths.store : paths.temporary;
    EXPECT_EQ(SaveInChild(*fault, paths.store, NewTable),
              "file error: \"" + named.string() + "\" " + c.action + ": " + c.reason);

    EXPECT_EQ(Snapshot(paths.folder), before);
    if (c.oldStore) {
        StringList lines;
        EXPECT_EQ(LoadStore(paths.store, lines, "pw"), LoadResult::Loaded);
        EXPECT_EQ(lines, SmallTable);
    }
}

INSTANTIATE_TEST_SUITE_P(Disk, SaveFaultTest, testing::ValuesIn(FaultCases), NameOf<FaultCase>);

// Things a killed save, or someone else, may have left at the temporary name that the next
// save replaces, never following a link.
struct TakenNameCase {
    const char* name;
    std::function<void(const StorePaths&)> take;
};

void PrintTo(const TakenNameCase& c, std::ostream* out) {
    *out << c.name;
}

const TakenNameCase TakenNameCases[] = {
    // What a save of a private store leaves when killed between giving the new file the
    // old one's permissions and the rename.
    {"ReadOnlyFile",
     [](const StorePaths& paths) {
         WriteBytes(paths.temporary, "half a store");
         fs::permissions(paths.temporary, fs::perms::owner_read);
     }},
    {"LinkToAnotherFile",
     [](const StorePaths& paths) {
         WriteBytes(paths.folder / "other.txt", "not the store's");
         fs::create_symlink("other.txt", paths.temporary);
     }},
    {"LinkToTheStore", [](const StorePaths& paths) { fs::create_symlink("Activation.db", paths.temporary); }},
    {"LinkToNowhere", [](const StorePaths& paths) { fs::create_symlink(paths.folder / "never", paths.temporary); }},
};

class TakenTemporaryNameTest : public testing::TestWithParam<TakenNameCase> {
protected:
    test::TestFolder folder;
    StorePaths paths{folder.path()};
};

TEST_P(TakenTemporaryNameTest, SaveReplacesWhatIsThereAndTouchesNothingElse) {
    ASSERT_TRUE(SaveStore(paths.store, SmallTable, "pw"));
    GetParam().take(paths);
    auto expected = Snapshot(paths.folder);
    expected.erase(paths.temporary.filename().string());
    expected.erase(paths.store.filename().string());

    EXPECT_EQ(SaveInChild(Fault{}, paths.store, NewTable), "saved");

    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(paths.store)));
    auto after = Snapshot(paths.folder);
    after.erase(paths.store.filename().string());
    EXPECT_EQ(after, expected);
    StringList lines;
    EXPECT_EQ(LoadStore(paths.store, lines, "pw"), LoadResult::Loaded);
    EXPECT_EQ(lines, NewTable);
}

INSTANTIATE_TEST_SUITE_P(Leftover, TakenTemporaryNameTest, testing::ValuesIn(TakenNameCases), NameOf<TakenNameCase>);

} // namespace
} // namespace trenvik
