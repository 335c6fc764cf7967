#include "store/SaveLock.h"

#include "store/SaveLockSystem.h"

#include <windows.h>

namespace trenvik {

using namespace SaveLockSystem;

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

} // namespace trenvik
