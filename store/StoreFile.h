#pragma once

#include "StoreStamp.h"
#include "StoreText.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace trenvik {

// How the store file is read and written: whole, sealed by SimpleXOR, replaced in one step.

enum class LoadResult { Loaded, NoFile, WrongPassword };

struct LoadedStore {
    LoadResult result;
    StringList lines; // empty unless Loaded
    StoreStamp stamp; // the very bytes read when Loaded, no file when NoFile, empty for WrongPassword
};

// Reads the store at path. Throws StoreError for the unexpected, naming the file when it is not
// a regular file, is past the ceilings of StoreLimits.h, or memory runs out.
LoadedStore LoadStore(const std::filesystem::path& path, std::string_view password);

enum class SaveResult { Saved, EmptyTable, ChangedElsewhere };

struct SavedStore {
    SaveResult result;
    // What lies there afterwards: the bytes written (Saved), or the file found instead
    // (ChangedElsewhere, nothing written); for an empty table, the expected stamp as given.
    StoreStamp stamp;
};

// Seals lines in memory and replaces the store at path in one step, writing through any
// symbolic links to the file they lead to, provided the file there is still what expected
// describes (without expected, whatever lies there is replaced). Comparing and replacing happen
// under the store's SaveLock, so saves of other processes cannot come in between. An empty
// table is never written. Throws StoreError with the old file intact, naming it.
SavedStore SaveStore(const std::filesystem::path& path, const StringList& lines, std::string_view password,
                     const std::optional<StoreStamp>& expected = std::nullopt);

} // namespace trenvik
