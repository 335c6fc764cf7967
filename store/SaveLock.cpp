#include "SaveLock.h"

#include "FileError.h"
#include "SystemReason.h"

#include <thread>

#ifndef _WIN32
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#endif

namespace trenvik {

namespace {

constexpr std::chrono::milliseconds PollInterval{20};

[[noreturn]] void Fail(const std::filesystem::path& store, std::string_view reason) {
    ThrowFileError(FileAction::Write, store, reason);
}

enum class Attempt { Taken, Busy, Failed };

// Tries again every PollInterval until the lock is taken, or patience runs out.
template <class Try>
void TakeWithin(const std::filesystem::path& store, std::chrono::milliseconds patience,
                const std::function<void()>& waiting, Try tryOnce) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        switch (tryOnce()) {
        case Attempt::Taken:
            return;
        case Attempt::Failed:
            Fail(store, LastSystemReason());
        case Attempt::Busy:
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            Fail(store, FileReason::Busy);
        }
        if (waiting) {
            waiting();
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

std::filesystem::path LockFileOf(const std::filesystem::path& store) {
    std::filesystem::path lock = store;
    lock += ".lock";
    return lock;
}

} // namespace

#ifdef _WIN32

SaveLock::SaveLock(const std::filesystem::path& store, std::chrono::milliseconds patience,
                   const std::function<void()>& waiting) {
    const std::filesystem::path lockFile = LockFileOf(store);
    TakeWithin(store, patience, waiting, [&] {
        // Not shared for deleting, so nobody removes it while a save holds it; kept afterwards,
        // since removing it could let two saves lock two different files. Opened for reading
        // only, which is all a lock needs, so that a lock file marked read-only still serves.
        if (!m_file.valid()) {
            m_file.reset(CreateFileW(lockFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr));
        }
        // A virus scanner or a backup may have the lock file itself open for a moment.
        if (!m_file.valid()) {
            return GetLastError() == ERROR_SHARING_VIOLATION ? Attempt::Busy : Attempt::Failed;
        }
        OVERLAPPED start{};
        if (LockFileEx(m_file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start)) {
            return Attempt::Taken;
        }
        return GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Failed;
    });
}

SaveLock::~SaveLock() {
    OVERLAPPED start{};
    UnlockFileEx(m_file.get(), 0, 1, 0, &start);
}

#else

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
    Fail(store, "ロックファイル \"" + lockFile.string() + "\" を使えません（" + reason + "）");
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
            Fail(store, LastSystemReason());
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

#endif

} // namespace trenvik
