#include "SaveLock.h"

#include "FileError.h"
#include "SystemReason.h"

#include <thread>

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
void TakeWithin(const std::filesystem::path& store, std::chrono::milliseconds patience, Try tryOnce) {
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
        if (std::chrono::steady_clock::now() >= deadline)
            Fail(store, FileReason::Busy);
        std::this_thread::sleep_for(PollInterval);
    }
}

} // namespace

#ifdef _WIN32

namespace {

std::filesystem::path LockFileOf(const std::filesystem::path& store) {
    std::filesystem::path lock = store;
    lock += L".lock";
    return lock;
}

} // namespace

SaveLock::SaveLock(const std::filesystem::path& store, std::chrono::milliseconds patience) {
    const std::filesystem::path lockFile = LockFileOf(store);
    TakeWithin(store, patience, [&] {
        // Not shared for deleting, so nobody removes it while a save holds it; kept afterwards,
        // since removing it could let two saves lock two different files. Opened for reading
        // only, which is all a lock needs, so that a lock file marked read-only still serves.
        if (!m_file.valid())
            m_file.reset(CreateFileW(lockFile.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, nullptr));
        // A virus scanner or a backup may have the lock file itself open for a moment.
        if (!m_file.valid())
            return GetLastError() == ERROR_SHARING_VIOLATION ? Attempt::Busy : Attempt::Failed;
        OVERLAPPED start{};
        if (LockFileEx(m_file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
            return Attempt::Taken;
        return GetLastError() == ERROR_LOCK_VIOLATION ? Attempt::Busy : Attempt::Failed;
    });
}

SaveLock::~SaveLock() {
    OVERLAPPED start{};
    UnlockFileEx(m_file.get(), 0, 1, 0, &start);
}

#else

namespace {

std::filesystem::path FolderOf(const std::filesystem::path& store) {
    const std::filesystem::path folder = store.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

SaveLock::SaveLock(const std::filesystem::path& store, std::chrono::milliseconds patience)
    : m_file(::open(FolderOf(store).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!m_file.valid())
        Fail(store, LastSystemReason());
    TakeWithin(store, patience, [this] {
        if (::flock(m_file.get(), LOCK_EX | LOCK_NB) == 0)
            return Attempt::Taken;
        return errno == EWOULDBLOCK || errno == EINTR ? Attempt::Busy : Attempt::Failed;
    });
}

// Closing the folder releases the lock.
SaveLock::~SaveLock() = default;

#endif

} // namespace trenvik
