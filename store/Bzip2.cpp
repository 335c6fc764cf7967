#include "store/Bzip2.h"

#include "store/Bzip2BlockCompressor.h"
#include "store/Bzip2BlockDecompressor.h"
#include "store/Bzip2PreparedTables.h"
#include "store/Bzip2Settings.h"
#include "store/Bzip2Status.h"
#include "store/Bzip2Stream.h"
#include "store/WorkerPool.h"

#include <bzlib.h>

#include <algorithm>

namespace trenvik::Bzip2 {

namespace {

constexpr std::size_t Chunk = std::size_t{32} * 1024;
constexpr std::size_t OutputPiece = 32 * Chunk;


// Lets the stream write its next chunk at the end of the last piece of out, or of a new one.
// Only the chunk about to be written is touched, so memory is touched once.
void OpenOutputChunk(bz_stream& stream, PieceList& out) {
    if (out.empty() || out.back().size() + Chunk > OutputPiece) {
        out.emplace_back().reserve(OutputPiece);
    }
    std::string& piece = out.back();
    const std::size_t used = piece.size();
    piece.resize(used + Chunk);
    stream.next_out = piece.data() + used;
    stream.avail_out = static_cast<unsigned>(Chunk);
}

void CloseOutputChunk(const bz_stream& stream, PieceList& out) {
    out.back().resize(out.back().size() - stream.avail_out);
}

// Hands the stream its next chunk of input once it has used up the last one.
void FeedInputChunk(bz_stream& stream, std::string_view input, std::size_t& fed) {
    if (stream.avail_in > 0 || fed == input.size()) {
        return;
    }
    const std::size_t length = std::min(Chunk, input.size() - fed);
    // bzip2 does not write through next_in; its interface merely lacks the const.
    stream.next_in = const_cast<char*>(input.data() + fed);
    stream.avail_in = static_cast<unsigned>(length);
    fed += length;
}

} // namespace

struct Compressor::Stream {

    // Compresses all of input; BZ_FINISH also ends the stream.
    void feed(std::string_view input, int action) {
        written = written || !input.empty();
        std::size_t fed = 0;
        while (true) {
            FeedInputChunk(stream, input, fed);
            const bool allFed = fed == input.size() && stream.avail_in == 0;
            if (action == BZ_RUN && allFed) {
                return;
            }
            OpenOutputChunk(stream, out);
            const int status = BZ2_bzCompress(&stream, allFed ? action : BZ_RUN);
            CloseOutputChunk(stream, out);
            if (status == BZ_STREAM_END) {
                return;
            }
            if (status != BZ_RUN_OK && status != BZ_FINISH_OK) {
                Fail(status);
            }
        }
    }

    CompressStream compressing;
    bz_stream& stream = compressing.stream;
    // Small pieces wait here until there is a chunk's worth.
    std::string pending;
    PieceList out;
    bool written = false;
};

Compressor::Compressor(unsigned threads) {
    if (threads > 1) {
        m_blocks = std::make_unique<BlockCompressor>(threads);
    } else {
        m_stream = std::make_unique<Stream>();
    }
}

Compressor::~Compressor() = default;

void Compressor::write(std::string_view text) {
    if (m_blocks) {
        m_blocks->write(text);
        return;
    }
    Stream& s = *m_stream;
    if (s.pending.size() + text.size() < Chunk) {
        s.pending.append(text);
        return;
    }
    s.feed(s.pending, BZ_RUN);
    s.pending.clear();
    s.feed(text, BZ_RUN);
}

PieceList Compressor::finish() {
    if (m_blocks) {
        return m_blocks->finish();
    }
    Stream& s = *m_stream;
    if (!s.written && s.pending.empty()) {
        return {};
    }
    s.feed(s.pending, BZ_FINISH);
    return std::move(s.out);
}

Decompressed Decompress(std::string_view data, std::size_t maxSize, const TakePiece& take, unsigned threads) {
    if (threads > 1) {
        return DecompressBlocks(data, maxSize, take, threads);
    }
    if (data.empty()) {
        return Decompressed::Whole;
    }

    std::size_t surelyWritten = data.size() * 4;
    DecompressStream decompressor({PreparedTables::Allocate, PreparedTables::Free, &surelyWritten});
    if (!decompressor.started()) {
        Fail(decompressor.status());
    }
    bz_stream& stream = decompressor.stream;
    // One chunk, used again and again, so the text is never all in memory at once.
    std::string piece(Chunk, '\0');
    std::size_t total = 0;
    std::size_t fed = 0;
    while (true) {
        FeedInputChunk(stream, data, fed);
        stream.next_out = piece.data();
        stream.avail_out = static_cast<unsigned>(Chunk);
        const int status = BZ2_bzDecompress(&stream);
        const std::size_t made = Chunk - stream.avail_out;
        total += made;
        if (total > maxSize) {
            return Decompressed::TooLong;
        }
        if (made > 0 && !take(std::string_view(piece.data(), made), fed - stream.avail_in)) {
            return Decompressed::Stopped;
        }
        if (status == BZ_STREAM_END) {
            return Decompressed::Whole;
        }
        if (status != BZ_OK) {
            Fail(status);
        }
        // With room left to write and no input left to read, the stream can only have been cut short.
        if (stream.avail_in == 0 && fed == data.size() && stream.avail_out > 0) {
            Fail(BZ_UNEXPECTED_EOF);
        }
    }
}

} // namespace trenvik::Bzip2
