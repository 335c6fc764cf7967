/*
 * Keeps a sealed copy of a table beside its store: Seal and Remove both get the path from PathOf,
 * so they agree on one file.
 */
#include "store/UnsavedTable.h"

#include "store/DiskFile.h"
#include "store/StoreFile.h"

#include <system_error>

namespace trenvik::UnsavedTable {

std::filesystem::path PathOf(const std::filesystem::path& store) {
    std::filesystem::path kept = DiskFile::FollowLinks(store);
    kept += ".unsaved";
    return kept;
}

void Seal(const std::filesystem::path& store, const LineSource& lines, std::string_view password) {
    WriteSealedCopy(PathOf(store), lines, password);
}

void Remove(const std::filesystem::path& store) {
    // Taking the error_code overload keeps a failed removal from throwing.
    std::error_code ignored;
    std::filesystem::remove(PathOf(store), ignored);
}

} // namespace trenvik::UnsavedTable
