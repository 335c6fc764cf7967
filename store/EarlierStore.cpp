#include "EarlierStore.h"

#include "FileError.h"
#include "SystemReason.h"
#include "TemporaryFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace trenvik::EarlierStore {

namespace {

#ifdef _WIN32

// Empty when path is gone, or was never there; else why it stays.
std::string RemoveFile(const std::filesystem::path& path) {
    if (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
        return {};
    }
    return LastSystemReason();
}

bool Link(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return CreateHardLinkW(name.c_str(), existing.c_str(), nullptr) != 0;
}

#else

std::string RemoveFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return {};
    }
    return LastSystemReason();
}

bool Link(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return ::link(existing.c_str(), name.c_str()) == 0;
}

#endif

} // namespace

std::filesystem::path PathOf(const std::filesystem::path& store) {
    std::filesystem::path kept = store;
    kept += ".bak";
    return kept;
}

void Keep(const std::filesystem::path& store, const std::string& image) {
    const std::filesystem::path kept = PathOf(store);
    // A second name is the same file: its owner, permissions and bytes, already on the disk.
    // Its name reaches the disk with the store's, whose folder is flushed once the store is
    // replaced. A disk without links, or a file the system will not link, is copied instead.
    if (const std::string failure = RemoveFile(kept); !failure.empty()) {
        ThrowFileError(FileAction::Replace, kept, failure);
    }
    if (Link(store, kept)) {
        return;
    }
    TemporaryFile copy(store);
    copy.write({image});
    copy.putAs(kept);
}

void Remove(const std::filesystem::path& store) {
    const std::filesystem::path kept = PathOf(store);
    if (const std::string failure = RemoveFile(kept); !failure.empty()) {
        ThrowFileError(FileAction::Remove, kept, failure);
    }
}

} // namespace trenvik::EarlierStore
