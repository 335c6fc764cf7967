#pragma once

#include "store/NativeFile.h"

#include <chrono>
#include <filesystem>
#include <functional>

namespace trenvik {

// Saves of one store, from this program or from any other process, take turns under this
// lock. It is the system's advisory lock on an empty file beside the store, "Activation.db.lock",
// which stays put while the store is replaced; it ends with the process that holds it, however
// that process ends, and a file left behind holds nothing. On POSIX systems only those who may
// write the store may open the lock file: it is made private, then given the store's owner and
// write permissions, and never opened through a link, so that a user who can merely read the
// folder cannot hold up a save. On Windows it is hidden.
class SaveLock final {
public:
    // Long enough for any other save to finish, even of the largest store to a slow disk.
    static constexpr std::chrono::milliseconds Patience{30'000};

    // Waits up to patience for the lock of the store at path (its links already followed),
    // calling waiting now and then while it waits. Throws StoreError(File) naming the store when
    // its lock file cannot be opened or the wait ends.
    explicit SaveLock(const std::filesystem::path& store, std::chrono::milliseconds patience = Patience,
                      const std::function<void()>& waiting = {});
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    NativeFile m_file;
};

} // namespace trenvik
