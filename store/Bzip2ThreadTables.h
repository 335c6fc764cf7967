#pragma once

namespace trenvik::Bzip2::ThreadTables {

// libbz2's allocation hooks for the streams a codec thread makes, one block after another. The
// megabytes of tables one block used are kept for the thread's next block instead of going back
// to the system, which would map and clear them anew for every block: on a virtual machine that
// costs as much as a tenth of the work. What is kept goes when the thread ends. A new table is
// made ready in one go as far as it will surely be written: opaque points to that many bytes
// (a std::size_t), as for bzip2's tables of a block of a quarter as many bytes.
void* Allocate(void* surelyWritten, int items, int size);
void Release(void* opaque, void* table);

} // namespace trenvik::Bzip2::ThreadTables
