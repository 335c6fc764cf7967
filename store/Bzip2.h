#pragma once

#include "PieceList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace trenvik::Bzip2 {

class BlockCompressor;

// Text handed over in pieces, compressed as it comes, so that no copy of the whole text need
// exist; the stream is the one compress() makes of the pieces joined, whether its blocks are
// compressed on one thread or on several.
class Compressor final {
public:
    // A thread for each core.
    Compressor();
    explicit Compressor(unsigned threads);
    ~Compressor();
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void write(std::string_view text);
    // The compressed stream, in pieces; nothing may be written afterwards.
    PieceList finish();

private:
    // Kept out of sight: bzlib.h brings windows.h along on Windows.
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    std::unique_ptr<BlockCompressor> m_blocks;
};

// One complete bzip2 stream (block size 9, work factor 30, verbosity 0) of text,
// through the streaming interface in 32 KiB chunks. Empty text gives no bytes at all.
std::string compress(std::string_view text);
// The same on this many threads: the same bytes, however many.
std::string compress(std::string_view text, unsigned threads);

// Receives the decompressed text piece by piece, with how many bytes of data have been read
// so far; false stops decompression.
using TakePiece = std::function<bool(std::string_view piece, std::size_t dataRead)>;

enum class Decompressed { Whole, TooLong, Stopped };

// decompress() below, handing the text to take as it comes instead of keeping it, on a thread
// for each core.
Decompressed decompress(std::string_view data, std::size_t maxSize, const TakePiece& take);
// The same on this many threads: the same text, result and errors, however many.
Decompressed decompress(std::string_view data, std::size_t maxSize, const TakePiece& take, unsigned threads);

// The text of the first bzip2 stream in data; bytes after its end are ignored, and no
// bytes give empty text. Empty optional, once it is known, when the text is longer than
// maxSize: decompression stops there. Throws StoreError(Compression) with the status name,
// for example "BZ_UNEXPECTED_EOF" when data ends before the stream does.
std::optional<std::string> decompress(std::string_view data, std::size_t maxSize);

// "BZ_DATA_ERROR" for BZ_DATA_ERROR, and so on.
std::string statusName(int status);

} // namespace trenvik::Bzip2
