#pragma once

#include "store/StoreStamp.h"
#include "store/StoreText.h"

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
    StoreStamp stamp; // the very bytes read when Loaded, no file when NoFile, empty for WrongPassword
};

// How far a long read has come, from 0 to 1; false asks it to stop.
using LoadProgress = std::function<bool(double done)>;

// Reads the store at path, handing each line to take as it is deciphered, so that the store's
// text is never in memory whole; lines already taken are worthless when it throws or stops.
// Throws StoreError for the unexpected, naming the file when it is not a regular file, is past
// the ceilings of StoreLimits.h, or memory runs out.
LoadedStore LoadStore(const std::filesystem::path& path, std::string_view password, const LineSplitter::TakeLine& take,
                      const LoadProgress& progress = {});

enum class SaveResult { Saved, EmptyTable, ChangedElsewhere };

struct SavedStore {
    SaveResult result;
    // What lies there afterwards: the bytes written (Saved), or the file found instead
    // (ChangedElsewhere, nothing written); for an empty table, the expected stamp as given.
    StoreStamp stamp;
};

// How far a long save has come in sealing the lines, from 0 to 1; 1 again and again while it
// waits for another save to end.
using SaveProgress = std::function<void(double done)>;

// Whether to overwrite a file another program changed since the caller read or wrote it.
using OverwriteQuestion = std::function<bool()>;

// Seals lines in memory, taking them one by one and compressing them as they come so that the
// text is never in memory whole, and replaces the store at path in one step, writing through
// any symbolic links to the file they lead to, provided the file there is still what expected
// describes (without expected, whatever lies there is replaced). Comparing and replacing happen
// under the store's SaveLock, so saves of other processes cannot come in between. A file
// changed elsewhere is overwritten only when overwriteChanged says so (without it, never):
// asked without the lock, so other saves go on meanwhile, a yes holds for the file seen then,
// and a file changed again while asking is asked about again; the lines are sealed once
// however often it asks. The file replaced is kept as the earlier store (EarlierStore.h). An
// empty table is never written. Throws StoreError with the old file intact, naming it. A store
// that cannot be read for damage names its earlier store in the error, when there is one.
SavedStore SaveStore(const std::filesystem::path& path, const LineSource& lines, std::string_view password,
                     const std::optional<StoreStamp>& expected, const SaveProgress& progress = {},
                     const OverwriteQuestion& overwriteChanged = {});

// Seals lines as SaveStore would, an empty table too, and writes them at path, a file of their
// own beside the store: made private, written whole and put in place in one step, with no lock
// and no earlier version kept. Throws StoreError naming path.
void WriteSealedCopy(const std::filesystem::path& path, const LineSource& lines, std::string_view password);

// Puts the earlier store of the store at path back in its place, as a save of the very bytes it
// holds, sealed under password, would: the store it replaces becomes the earlier one. Nothing
// is written (ChangedElsewhere) unless the store is still what expected describes and the
// earlier store what earlier describes, as the caller read them.
SavedStore RestoreEarlierStore(const std::filesystem::path& path, std::string_view password, const StoreStamp& expected,
                               const StoreStamp& earlier);

} // namespace trenvik
