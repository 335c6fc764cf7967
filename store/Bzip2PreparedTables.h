#pragma once

namespace trenvik::Bzip2::PreparedTables {

// libbz2's allocation hooks for a stream that decompresses on one thread. bzip2's tables are
// megabytes, written at once as a block is read. They are made ready in one go as far as they
// will surely be written: opaque points to that many bytes (a std::size_t), four for each byte of
// data, as the largest holds four bytes for each byte of a block and a block is hardly shorter
// than its compressed form. A short store's are left to fill a page at a time.
void* Allocate(void* surelyWritten, int items, int size);
void Free(void* surelyWritten, void* table);

} // namespace trenvik::Bzip2::PreparedTables
