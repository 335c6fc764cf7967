#include "store/EarlierStore.h"

#include "store/EarlierStoreSystem.h"
#include "store/FileError.h"
#include "store/SaveSteps.h"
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
    // The new earlier store is made whole under another name and then put in the old one's place
    // in one step, so that at every moment one earlier store or the other is there. A second name
    // is the same file: its owner, permissions and bytes, already on the disk. Its name reaches
    // the disk with the store's, whose folder is flushed once the store is replaced. A disk
    // without links, or a file the system will not link, is copied instead. What a killed save
    // leaves under the other name is a temporary file the next save removes.
    const std::filesystem::path next = TemporaryFile::freshName(store);
    if (Link(store, next)) {
        SaveSteps::Passed();
        const std::string failure = Rename(next, kept);
        // Two names of one file are left as they are by a rename; the other name is not wanted.
        RemoveFile(next);
        if (!failure.empty()) {
            ThrowFileError(FileAction::Replace, kept, failure);
        }
        SaveSteps::Passed();
        return;
    }
    TemporaryFile copy(store);
    copy.write({image});
    copy.putAs(kept);
    SaveSteps::Passed();
}

void Remove(const std::filesystem::path& store) {
    const std::filesystem::path kept = PathOf(store);
    if (const std::string failure = RemoveFile(kept); !failure.empty()) {
        ThrowFileError(FileAction::Remove, kept, failure);
    }
}

} // namespace trenvik::EarlierStore
