/*
 * Ties a libbz2 stream's life to an object's: constructors set the allocation hooks, then start
 * the stream, and destructors end it.
 */
#include "store/Bzip2Stream.h"

#include "store/Bzip2Settings.h"
#include "store/Bzip2Status.h"

namespace trenvik::Bzip2 {

namespace {

constexpr int SmallMemory = 0;

void Use(bz_stream& stream, const Tables& tables) {
    stream.bzalloc = tables.allocate;
    stream.bzfree = tables.release;
    stream.opaque = tables.opaque;
}

} // namespace

CompressStream::CompressStream(const Tables& tables) {
    Use(stream, tables);
    if (const int status = BZ2_bzCompressInit(&stream, BlockSize100k, Verbosity, WorkFactor); status != BZ_OK) {
        Fail(status); // a stream that did not start has nothing to end
    }
}

// Runs only for a stream that started, as a constructor that throws leaves no object to destroy.
CompressStream::~CompressStream() {
    BZ2_bzCompressEnd(&stream);
}

DecompressStream::DecompressStream(const Tables& tables) {
    Use(stream, tables);
    // A failure is kept, not thrown.
    m_status = BZ2_bzDecompressInit(&stream, Verbosity, SmallMemory);
}

DecompressStream::~DecompressStream() {
    if (started()) {
        BZ2_bzDecompressEnd(&stream);
    }
}

} // namespace trenvik::Bzip2
