#pragma once

#include "StoreStamp.h"
#include "StoreText.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace trenvik {

// How the store file is read and written: sealed by SimpleXOR, replaced in one step. The text
// inside is never whole in memory: lines come out as they are decompressed, and go in as they
// are compressed.

// Stopped: the caller's progress report asked to stop.
enum class LoadResult { Loaded, NoFile, WrongPassword, Stopped };

struct LoadedStore {
    LoadResult result;
    StringList lines; // empty unless Loaded
    StoreStamp stamp; // the very bytes read when Loaded, no file when NoFile, empty for WrongPassword
};

// Reads the store at path. Throws StoreError for the unexpected, naming the file when it is not
// a regular file, is past the ceilings of StoreLimits.h, or memory runs out.
LoadedStore LoadStore(const std::filesystem::path& path, std::string_view password);

// How far a long read has come, from 0 to 1; false asks it to stop.
using LoadProgress = std::function<bool(double done)>;

// LoadStore handing each line to take as it is deciphered, so that the store's text is never
// in memory whole; lines already taken are worthless when it throws or stops. The returned
// lines are always empty.
LoadedStore LoadStore(const std::filesystem::path& path, std::string_view password, const LineSplitter::TakeLine& take,
                      const LoadProgress& progress = {});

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

// How far a long save has come in sealing the lines, from 0 to 1.
using SaveProgress = std::function<void(double done)>;

// SaveStore taking the lines one by one and compressing them as they come, so that the text is
// never in memory whole.
SavedStore SaveStore(const std::filesystem::path& path, const LineSource& lines, std::string_view password,
                     const std::optional<StoreStamp>& expected, const SaveProgress& progress = {});

} // namespace trenvik
