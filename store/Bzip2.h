#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace trenvik::Bzip2 {

// One complete bzip2 stream (block size 9, work factor 30, verbosity 0) of text,
// through the streaming interface in 32 KiB chunks. Empty text gives no bytes at all.
std::string compress(std::string_view text);

// The text of the first bzip2 stream in data; bytes after its end are ignored, and no
// bytes give empty text. Empty optional, once it is known, when the text is longer than
// maxSize: decompression stops there. Throws StoreError(Compression) with the status name,
// for example "BZ_UNEXPECTED_EOF" when data ends before the stream does.
std::optional<std::string> decompress(std::string_view data, std::size_t maxSize);

// "BZ_DATA_ERROR" for BZ_DATA_ERROR, and so on.
std::string statusName(int status);

} // namespace trenvik::Bzip2
