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

// The store's owner, and its mode; this user and a private mode for a new store.
struct stat StoreOwnership(const std::filesystem::path& store) {
    struct stat info {};
    if (::stat(store.c_str(), &info) != 0) {
        info.st_uid = ::geteuid();
        info.st_gid = ::getegid();
        info.st_mode = S_IFREG | S_IRUSR | S_IWUSR;
    }
    return info;
}

// As a save gives the store's owner to its new file: best effort, and where the group cannot
// be given, the group gets nothing. A lock file of another owner is left as that owner made it.
void OwnLikeTheStore(const NativeFile& lock, const struct stat& info) {
    struct stat own {};
    if (::fstat(lock.get(), &own) != 0 || own.st_uid != ::geteuid()) {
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

// Why nobody may take the lock in file, or nothing: one that another user could hold or open,
// which waiting would never mend, is refused at once. This user's own is theirs to hold: a writer
// of a store its group shares cannot give the lock file the store's owner.
std::string_view Untrusted(const struct stat& lock, const struct stat& store) {
    if (lock.st_uid != store.st_uid && lock.st_uid != ::geteuid()) {
        return FileReason::LockOfOtherOwner;
    }
    if (lock.st_nlink > 1) {
        return FileReason::LockWithOtherNames;
    }
    const mode_t others = S_IRWXG | S_IRWXO;
    if ((lock.st_mode & others & ~WritersOnly(store.st_mode)) != 0) {
        return FileReason::LockOpenToOthers;
    }
    return {};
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
    const struct stat owner = StoreOwnership(store);
    // This user's own lock file is given the store's owner and mode first; nothing of another
    // name or another user's is touched.
    if (info.st_nlink == 1 && info.st_uid == ::geteuid()) {
        OwnLikeTheStore(m_file, owner);
        if (::fstat(m_file.get(), &info) != 0) {
            FailLockFile(store, lockFile, LastSystemReason());
        }
    }
    if (const std::string_view untrusted = Untrusted(info, owner); !untrusted.empty()) {
        m_file.close();
        FailLockFile(store, lockFile, std::string(untrusted));
    }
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
