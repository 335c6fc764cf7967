#pragma once

#include "store/Bzip2.h"

namespace trenvik::Bzip2 {

// decompress() with the blocks of data decompressed on several threads, each framed as a stream
// of its own, and their text handed to take in order. Anything unusual (damage, a CRC that does
// not match, more than one stream, bytes after the end, a pattern that only looks like the start
// of a block) is left to the serial decompressor, which then says what it always says.
Decompressed DecompressBlocks(std::string_view data, std::size_t maxSize, const TakePiece& take, unsigned threads);

} // namespace trenvik::Bzip2
