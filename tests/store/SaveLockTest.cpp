/*
 * Checks that a save lock keeps saves of one store apart, across processes and users. Several
 * tests have a child process take the lock through HoldLock, then try for it in the test process
 * and compare the text of the error thrown, if one comes. The lock is held on a file beside the
 * store, named like it with ".lock" added, which other tests plant or inspect directly. What needs
 * a second user runs only as root.
 */
#include "store/SaveLock.h"

#include "store/SimpleXOR.h"
#include "store/StoreError.h"
#include "store/StoreFile.h"
#include "tests/store/ChildProcess.h"
#include "tests/store/TestFolder.h"
#include "tests/store/TestTables.h"
#include "tests/store/ThrownError.h"
#include "tests/support/WholeStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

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
        // The endless loop below keeps this object in scope, so the lock goes only when the
        // process does.
        const SaveLock lock(store);
        test::Report(report, "L");
        whileHeld();
        for (;;) {
            ::pause();
        }
    });
    // Blocks until the child has the lock. Without this the caller's own attempt could come first
    // and find the lock free.
    EXPECT_EQ(child->nextByte(), 'L');
    return child;
}

class SaveLockTest : public testing::Test {
protected:
    // Declared before store, whose initializer uses it: members are initialized in the order of
    // their declaration.
    test::TestFolder folder;
    fs::path store = folder / "Activation.db";
};

TEST_F(SaveLockTest, HeldLockMakesAnotherWaitThenGiveUpNamingTheStore) {
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    const auto holder = HoldLock(store);
    // With two arguments this makes a temporary, destroyed at the end of the statement.
    // SaveLock(store) alone would declare a variable named store instead, which is why other tests
    // name their lock.
    EXPECT_EQ(
        Described(ThrownError([&] { SaveLock(store, ShortPatience); })),
        Described(StoreError::Kind::File,
                  "\"" + store.string() + "\" を書き込めません: 他のプログラムが保存を終えるのを待ちきれませんでした"));
}

TEST_F(SaveLockTest, LockOutlivesTheReplacementOfTheStore) {
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    const auto holder = HoldLock(store);
    test::WriteBytes(folder / "next", "the next store");
    // The rename puts a different file at the store's name. A lock on the store itself would stay
    // with the old file, and a newcomer could lock the new one at once.
    fs::rename(folder / "next", store);
    EXPECT_TRUE(ThrownError([&] { SaveLock(store, ShortPatience); }).has_value());
}

TEST_F(SaveLockTest, LockEndsWithTheProcessHoldingIt) {
    const auto holder = HoldLock(store);
    // SIGKILL runs no destructors, so the lock can end only by the system closing the dead
    // process's files. Waiting for the child makes sure that has happened before the attempt with
    // no patience.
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
    ASSERT_EQ(test::SaveStore(target, test::SmallTable, "pw").result, SaveResult::Saved);
    fs::create_symlink(target, store);
    // Taken while the store still holds SmallTable, so it no longer matches once the child has put
    // its own file there.
    const StoreStamp stamp = StampOfFile(store);
    const StringList theirs = test::NoiseTable(20, 3);
    // Sealed before the child starts, so that the child writes exactly the bytes whose stamp is
    // expected below.
    std::string theirImage = StoreText(theirs);
    test::SealStore(theirImage, "pw");

    const auto holder = HoldLock(target, [&] {
        // Gives the save below time to arrive at the lock while it is still held.
        std::this_thread::sleep_for(ShortPatience);
        test::WriteBytes(folder / "data" / "theirs", theirImage);
        fs::rename(folder / "data" / "theirs", target);
        std::_Exit(0); // the lock ends here
    });
    const SavedStore saved = test::SaveStore(store, test::NoiseTable(30, 4), "pw", stamp);
    EXPECT_EQ(saved.result, SaveResult::ChangedElsewhere);
    EXPECT_EQ(saved.stamp, StampOfBytes(theirImage));
    const test::LoadedTable loaded = test::LoadStore(store, "pw");
    EXPECT_EQ(loaded.result, LoadResult::Loaded);
    EXPECT_EQ(loaded.lines, theirs);
    EXPECT_TRUE(fs::is_symlink(store));
}

TEST_F(SaveLockTest, LockFileLiesBesideTheStoreAndIsPrivate) {
    // With no bits masked, the mode found below is the one the lock file was given, not one the
    // umask narrowed. The umask belongs to the whole process, so it is put back at once.
    const mode_t before = ::umask(0);
    { const SaveLock lock(store); }
    ::umask(before);
    struct stat info {};
    // lstat does not follow links, so a link at this name would fail the check for a regular file.
    ASSERT_EQ(::lstat((folder / "Activation.db.lock").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600U);
}

// Only those who may write the store may open its lock file.
TEST_F(SaveLockTest, LockFileIsOpenOnlyToThoseWhoMayWriteTheStore) {
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    // Group and others get access to the lock file only where they may write the store: 0640 lets
    // the group only read, giving 0600, while 0664 gives 0660. The lock file stays between rounds,
    // so later ones also check that an existing file's mode is brought into line.
    for (const auto& [storeMode, lockMode] : std::vector<std::pair<mode_t, mode_t>>{
             {0600, 0600}, {0640, 0600}, {0644, 0600}, {0660, 0660}, {0664, 0660}, {0666, 0666}}) {
        ASSERT_EQ(::chmod(store.c_str(), storeMode), 0);
        { const SaveLock lock(store); }
        struct stat info {};
        ASSERT_EQ(::stat((folder / "Activation.db.lock").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, lockMode) << "store " << std::oct << storeMode;
    }
}

TEST_F(SaveLockTest, LinkInThePlaceOfTheLockFileIsRefused) {
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_symlink(elsewhere, folder / "Activation.db.lock");
    EXPECT_EQ(Described(ThrownError([&] { SaveLock(store, ShortPatience); })),
              Described(StoreError::Kind::File, "\"" + store.string() + "\" を書き込めません: ロックファイル \"" +
                                                    (folder / "Activation.db.lock").string() +
                                                    "\" を使えません（シンボリックリンクです）"));
    // The link points to nothing, so opening it for creation and following it would have made this
    // file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere)));
}

// A lock file that someone besides the store's owner could hold is refused at once, whatever the
// patience, and never made the store owner's.
TEST_F(SaveLockTest, LockFileAnotherCouldHoldIsRefusedAtOnce) {
    constexpr uid_t Nobody = 65534;
    const fs::path lockFile = folder / "Activation.db.lock";
    const struct {
        const char* name;
        bool asRoot;
        std::function<void()> make;
        std::string reason;
    } cases[] = {
        {"a second name of another file", false,
         [&] {
             test::WriteBytes(folder / "theirs", "");
             fs::create_hard_link(folder / "theirs", lockFile);
         },
         "ほかの名前（ハードリンク）もあります"},
        {"another user's", true,
         [&] {
             test::WriteBytes(lockFile, "");
             ASSERT_EQ(::chown(lockFile.c_str(), Nobody, Nobody), 0);
         },
         "データベースファイルの所有者のものではありません"},
        {"the owner's, open to all readers", true,
         [&] {
             // The store changes hands too, so that the lock file's owner matches and only its
             // mode is left to object to.
             ASSERT_EQ(::chown(store.c_str(), Nobody, Nobody), 0);
             test::WriteBytes(lockFile, "");
             ASSERT_EQ(::chown(lockFile.c_str(), Nobody, Nobody), 0);
             ASSERT_EQ(::chmod(lockFile.c_str(), 0644), 0);
         },
         "データベースファイルに書き込めないユーザーも開けます"},
    };
    for (const auto& c : cases) {
        if (c.asRoot && ::geteuid() != 0) {
            continue; // only root makes files of another user; the rest still runs
        }
        SCOPED_TRACE(c.name);
        ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
        // The save leaves its own lock file, which must go before the case puts another at that
        // name.
        fs::remove(lockFile);
        c.make();
        struct stat before {};
        ASSERT_EQ(::stat(lockFile.c_str(), &before), 0);
        bool waited = false;
        const std::string described =
            Described(ThrownError([&] { SaveLock lock(store, ShortPatience, [&] { waited = true; }); }));
        // The callback would tell of a wait, so its silence shows the refusal did not come from
        // patience running out.
        EXPECT_FALSE(waited);
        EXPECT_NE(described.find("ロックファイル \"" + lockFile.string() + "\" を使えません（" + c.reason),
                  std::string::npos)
            << described;
        struct stat after {};
        ASSERT_EQ(::stat(lockFile.c_str(), &after), 0);
        // The refusal must leave the file as found, neither taking it over nor correcting its
        // mode.
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // One case gives the store away; taking it back lets the next round start from a store of
        // the test's own user.
        ASSERT_EQ(::chown(store.c_str(), ::geteuid(), ::getegid()), 0);
        fs::remove(lockFile);
        fs::remove(folder / "theirs");
    }
}

// Another user who can read the store's folder, and the store, neither opens its lock file nor
// holds up a save by locking the folder, as a lock on the folder once allowed.
TEST_F(SaveLockTest, ReaderOfTheFolderCannotHoldUpASave) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can act as another user";
    }
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    ASSERT_EQ(::chmod(store.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ChildProcess reader([&](int report) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
            std::_Exit(2);
        }
        const int folderFd = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY);
        // flock needs no write access, so being able to read the folder is enough to lock it.
        const bool folderLocked = folderFd >= 0 && ::flock(folderFd, LOCK_EX | LOCK_NB) == 0;
        const int lockFd = ::open((folder / "Activation.db.lock").c_str(), O_RDONLY);
        test::Report(report, std::string(folderLocked ? "F" : "f") + (lockFd >= 0 ? "L" : "l"));
        // Staying alive keeps the folder locked while the test process tries for the save lock.
        for (;;) {
            ::pause();
        }
    });
    EXPECT_EQ(reader.nextByte(), 'F');
    EXPECT_EQ(reader.nextByte(), 'l');
    // With no patience, anything the reader managed to hold up would show as an error.
    EXPECT_EQ(Described(ThrownError([&] { SaveLock(store, std::chrono::milliseconds(0)); })), "no error");
}

// The wait is told of, so that a window can keep painting meanwhile; each report comes with the
// sealing done, which a small table reports only at its start.
TEST_F(SaveLockTest, SaveWaitingForTheLockReportsTheSealingDone) {
    ASSERT_EQ(test::SaveStore(store, test::SmallTable, "pw").result, SaveResult::Saved);
    auto holder = HoldLock(store);
    int waits = 0;
    const SavedStore saved = SaveStore(store, LinesOf(test::SmallTable), "pw", StampOfFile(store), [&](double done) {
        // Values below 1.0 come from the sealing itself; the later ones tell of the wait.
        if (done < 1.0) {
            return;
        }
        // Only the first report ends the holder, which frees the lock and lets the save finish.
        // Further reports may follow before the save gets it, hence at least one is expected, not
        // exactly one.
        if (++waits == 1) {
            holder->signal(SIGKILL);
            holder->wait();
        }
    });
    EXPECT_EQ(saved.result, SaveResult::Saved);
    EXPECT_GE(waits, 1);
}

} // namespace
} // namespace trenvik
