#include "store/EarlierStore.h"

#include "store/EarlierStoreSystem.h"
#include "store/FileError.h"
#include "store/TemporaryFile.h"

namespace trenvik::EarlierStore {

using namespace EarlierStoreSystem;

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
