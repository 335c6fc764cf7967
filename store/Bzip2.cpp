#include "store/Bzip2.h"

#include "store/Bzip2BlockCompressor.h"
#include "store/Bzip2BlockDecompressor.h"
#include "store/Bzip2Settings.h"
#include "store/Bzip2Stream.h"
#include "store/MemoryPages.h"
#include "store/StoreError.h"
#include "store/WorkerPool.h"

#include <bzlib.h>

#include <algorithm>
#include <cstdlib>

namespace trenvik::Bzip2 {

void Fail(int status) {
    throw StoreError(StoreError::Kind::Compression, StatusName(status));
}

namespace {

constexpr std::size_t Chunk = std::size_t{32} * 1024;
constexpr std::size_t OutputPiece = 32 * Chunk;

// bzip2's tables are megabytes, written at once as a block is read. They are made ready in one
// go as far as they will surely be written: the largest holds four bytes for each byte of a
// block, and a block is hardly shorter than its compressed form. A short store's are left to
// fill a page at a time, as far as its text goes.
void* AllocateTable(void* surelyWritten, int items, int size) {
    const std::size_t bytes = static_cast<std::size_t>(items) * static_cast<std::size_t>(size);
    void* table = std::malloc(bytes);
    if (table != nullptr) {
        MemoryPages::Prepare(table, std::min(bytes, *static_cast<const std::size_t*>(surelyWritten)));
    }
    return table;
}

void FreeTable(void*, void* table) {
    std::free(table);
}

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
    DecompressStream decompressor({AllocateTable, FreeTable, &surelyWritten});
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

std::string StatusName(int status) {
    switch (status) {
    case BZ_OK:
        return "BZ_OK";
    case BZ_RUN_OK:
        return "BZ_RUN_OK";
    case BZ_FLUSH_OK:
        return "BZ_FLUSH_OK";
    case BZ_FINISH_OK:
        return "BZ_FINISH_OK";
    case BZ_STREAM_END:
        return "BZ_STREAM_END";
    case BZ_SEQUENCE_ERROR:
        return "BZ_SEQUENCE_ERROR";
    case BZ_PARAM_ERROR:
        return "BZ_PARAM_ERROR";
    case BZ_MEM_ERROR:
        return "BZ_MEM_ERROR";
    case BZ_DATA_ERROR:
        return "BZ_DATA_ERROR";
    case BZ_DATA_ERROR_MAGIC:
        return "BZ_DATA_ERROR_MAGIC";
    case BZ_IO_ERROR:
        return "BZ_IO_ERROR";
    case BZ_UNEXPECTED_EOF:
        return "BZ_UNEXPECTED_EOF";
    case BZ_OUTBUFF_FULL:
        return "BZ_OUTBUFF_FULL";
    case BZ_CONFIG_ERROR:
        return "BZ_CONFIG_ERROR";
    default:
        return "BZ_" + std::to_string(status);
    }
}

} // namespace trenvik::Bzip2
