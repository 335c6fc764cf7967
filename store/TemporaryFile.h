#pragma once

#include "store/NativeFile.h"
#include "store/PieceList.h"
#include "store/RemoveOnSignal.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace trenvik {

// The next image of a store, written beside it under a name no other save uses, then put in
// its place in one step. It is private from its first byte: created for its owner only, then
// given the store's own permissions and owner (a new store stays private). On Windows it is
// shared with no one while written, and given the store's attributes, creation time and own
// access list, while a new store gets what its folder gives any new file. Removed unless
// put in place, also when the process is ended by a signal that can be caught. Made and
// placed only under the store's SaveLock, which is also what lets removeLeftovers know
// that no save is still writing what it removes.
class TemporaryFile final {
public:
    // Another name for a temporary file of store each time it is called.
    using NameSource = std::function<std::filesystem::path(const std::filesystem::path& store)>;

    // Throws StoreError(File) naming the store when it is not a regular file or is read-only,
    // or when no file can be made beside it. Names come from names, random ones by default;
    // a name where something lies already is passed over.
    explicit TemporaryFile(const std::filesystem::path& store, const NameSource& names = {});
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Writes the pieces in order, flushes them to the disk and closes the file.
    void write(const PieceList& pieces);
    // Puts the written file in the store's place.
    void replaceStore();
    // Puts the written file in the place of another file beside the store.
    void putAs(const std::filesystem::path& target);

    // Removes what saves that were killed left beside the store.
    static void removeLeftovers(const std::filesystem::path& store);
    // The same beside a file written without a lock, such as an export: only what can be nothing but
    // this user's own leftover, a regular file of theirs with one name that only they may read and
    // write. Windows keeps no such mark, and there nothing is removed.
    static void removeOwnLeftovers(const std::filesystem::path& target);
    // A name of the kind this class gives the temporary files of store, random each time, for a
    // file made beside it in another way.
    static std::filesystem::path freshName(const std::filesystem::path& store);
    // Whether name is one this class gives the temporary files of store.
    static bool isTemporaryName(const std::filesystem::path& store, const std::filesystem::path& name);

private:
    std::filesystem::path m_store;
    std::filesystem::path m_path;
    NativeFile m_file;
    std::optional<RemoveOnSignal> m_removeOnSignal;
    bool m_placed = false;
};

} // namespace trenvik
