#pragma once

#include "NativeFile.h"

#include <chrono>
#include <filesystem>

namespace trenvik {

// Saves of one store, from this program or from any other process, take turns under this
// lock. It is the system's advisory lock, so it ends with the process that holds it, however
// that process ends. On POSIX systems it is the lock of the store's folder, which stays put
// while the store is replaced; on Windows, of an empty hidden file beside the store.
class SaveLock final {
public:
    // Long enough for any other save to finish, even of the largest store to a slow disk.
    static constexpr std::chrono::milliseconds Patience{30'000};

    // Waits up to patience for the lock of the store at path (its links already followed).
    // Throws StoreError(File) naming the store when its folder cannot be opened or the wait ends.
    explicit SaveLock(const std::filesystem::path& store, std::chrono::milliseconds patience = Patience);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

private:
    NativeFile m_file;
};

} // namespace trenvik
