#include "store/SaveLock.h"

#include "store/FileError.h"
#include "store/SaveLockSystem.h"
#include "store/SystemReason.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trenvik {

using namespace SaveLockSystem;

namespace {

// The lock file's permissions for a store with mode: read and write for its owner, and for the
// group and the others where they may write the store, so that nobody else can open it.
mode_t WritersOnly(mode_t mode) {
    mode_t writers = S_IRUSR | S_IWUSR;
    if ((mode & S_IWGRP) != 0) {
        writers |= S_IRGRP | S_IWGRP;
    }
    if ((mode & S_IWOTH) != 0) {
        writers |= S_IROTH | S_IWOTH;
    }
    return writers;
}

// As a save gives the store's owner to its new file: best effort, and where the group cannot
// be given, the group gets nothing. A lock file of another owner is left as that owner made it.
void OwnLikeTheStore(const NativeFile& lock, const std::filesystem::path& store) {
    struct stat own {};
    if (::fstat(lock.get(), &own) != 0 || own.st_uid != ::geteuid()) {
        return;
    }
    struct stat info {};
    if (::stat(store.c_str(), &info) != 0) {
        ::fchmod(lock.get(), S_IRUSR | S_IWUSR); // a new store is private
        return;
    }
    if (own.st_uid != info.st_uid || own.st_gid != info.st_gid) {
        if (::fchown(lock.get(), info.st_uid, info.st_gid) != 0) {
            ::fchown(lock.get(), static_cast<uid_t>(-1), info.st_gid);
        }
        ::fstat(lock.get(), &own);
    }
    mode_t mode = WritersOnly(info.st_mode);
    if (own.st_gid != info.st_gid) {
        mode &= ~static_cast<mode_t>(S_IRWXG);
    }
    ::fchmod(lock.get(), mode);
}

[[noreturn]] void FailLockFile(const std::filesystem::path& store, const std::filesystem::path& lockFile,
                               const std::string& reason) {
    FailSaveLock(store, "ロックファイル \"" + lockFile.string() + "\" を使えません（" + reason + "）");
}

} // namespace

// Opened for writing, which only those who may write the store may do; created private, whatever
// the umask.
SaveLock::SaveLock(const std::filesystem::path& store, std::chrono::milliseconds patience,
                   const std::function<void()>& waiting)
    : m_file(::open(LockFileOf(store).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    S_IRUSR | S_IWUSR)) {
    const std::filesystem::path lockFile = LockFileOf(store);
    if (!m_file.valid()) {
        // What keeps the lock file from being made (a missing folder, no right to write there)
        // keeps the store from being written, and is told as the store's; a link in the lock
        // file's place is the lock file's own.
        if (errno != ELOOP) {
            FailSaveLock(store, LastSystemReason());
        }
        FailLockFile(store, lockFile, std::string(FileReason::LockIsLink));
    }
    struct stat info {};
    if (::fstat(m_file.get(), &info) != 0) {
        FailLockFile(store, lockFile, LastSystemReason());
    }
    if (!S_ISREG(info.st_mode)) {
        FailLockFile(store, lockFile, std::string(FileReason::NotRegular));
    }
    OwnLikeTheStore(m_file, store);
    TakeWithin(store, patience, waiting, [this] {
        if (::flock(m_file.get(), LOCK_EX | LOCK_NB) == 0) {
            return Attempt::Taken;
        }
        return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Failed;
    });
}

// Closing the lock file releases the lock.
SaveLock::~SaveLock() = default;

} // namespace trenvik
