#pragma once

#include <filesystem>
#include <string>

// The store as it was before its last save, kept beside it as "Activation.db.bak", so that one
// wrong save can be undone. It always opens with the password the store was saved under: a save
// under another password removes it instead of keeping the file the old password opens. Changed
// only under the store's SaveLock, after the next image is written and before it takes the
// store's place. Each throws StoreError naming the kept file.
namespace trenvik::EarlierStore {

// Where the earlier store of store (its links already followed) is kept.
std::filesystem::path PathOf(const std::filesystem::path& store);

// Keeps the file now at store, whose bytes are image, as its earlier store: a second name for
// the same file where the disk allows one, else a copy with its owner and permissions, flushed.
void Keep(const std::filesystem::path& store, const std::string& image);

// Removes the earlier store of store, if there is one.
void Remove(const std::filesystem::path& store);

} // namespace trenvik::EarlierStore
