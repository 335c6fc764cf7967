/*
 * Gives libbz2 malloc's memory with its front already passed to MemoryPages::Prepare.
 */
#include "store/Bzip2PreparedTables.h"

#include "store/MemoryPages.h"

#include <algorithm>
#include <cstdlib>

namespace trenvik::Bzip2::PreparedTables {

void* Allocate(void* surelyWritten, int items, int size) {
    const std::size_t bytes = static_cast<std::size_t>(items) * static_cast<std::size_t>(size);
    void* table = std::malloc(bytes);
    if (table != nullptr) {
        // With 4000 behind surelyWritten, a table of 3600000 bytes has just its first 4000
        // prepared.
        MemoryPages::Prepare(table, std::min(bytes, *static_cast<const std::size_t*>(surelyWritten)));
    }
    return table;
}

void Free(void* /*surelyWritten*/, void* table) {
    std::free(table);
}

} // namespace trenvik::Bzip2::PreparedTables
