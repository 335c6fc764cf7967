#pragma once

#include "store/PieceList.h"
#include "store/WorkerPool.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace trenvik::Bzip2 {

class BlockCompressor;

// Text handed over in pieces, compressed as it comes, so that no copy of the whole text need
// exist: one complete bzip2 stream (block size 9, work factor 30, verbosity 0) of the pieces
// joined, fed to libbz2's streaming interface in 32 KiB chunks, whether its blocks are compressed
// on one thread or on several. Empty text gives no bytes at all.
class Compressor final {
public:
    // The same bytes on any number of threads.
    explicit Compressor(unsigned threads = CodecThreads());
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

// Receives the decompressed text piece by piece, with how many bytes of data have been read
// so far; false stops decompression.
using TakePiece = std::function<bool(std::string_view piece, std::size_t dataRead)>;

enum class Decompressed { Whole, TooLong, Stopped };

// The text of the first bzip2 stream in data, handed to take as it comes instead of kept; bytes
// after its end are ignored, and no bytes give empty text. TooLong, once it is known, when the
// text is longer than maxSize: decompression stops there. Throws StoreError(Compression) with the
// status name, for example "BZ_UNEXPECTED_EOF" when data ends before the stream does. The same
// text, result and errors on any number of threads.
Decompressed Decompress(std::string_view data, std::size_t maxSize, const TakePiece& take,
                        unsigned threads = CodecThreads());

} // namespace trenvik::Bzip2
