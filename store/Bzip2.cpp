#include "Bzip2.h"

#include "StoreError.h"

#include <bzlib.h>

#include <algorithm>

namespace trenvik::Bzip2 {

namespace {

constexpr int BlockSize100k = 9;
constexpr int WorkFactor = 30;
constexpr int Verbosity = 0;
constexpr int SmallMemory = 0;
constexpr std::size_t Chunk = 32 * 1024;
constexpr std::size_t ExpectedExpansion = 8;
constexpr std::size_t MaxReservedInput = 32 * 1024 * 1024;

[[noreturn]] void Fail(int status) {
    throw StoreError(StoreError::Kind::Compression, statusName(status));
}

class Compressor final {
public:
    Compressor() {
        if (const int status = BZ2_bzCompressInit(&stream, BlockSize100k, Verbosity, WorkFactor); status != BZ_OK)
            Fail(status);
    }
    ~Compressor() { BZ2_bzCompressEnd(&stream); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    bz_stream stream{};
};

class Decompressor final {
public:
    Decompressor() {
        if (const int status = BZ2_bzDecompressInit(&stream, Verbosity, SmallMemory); status != BZ_OK)
            Fail(status);
    }
    ~Decompressor() { BZ2_bzDecompressEnd(&stream); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bz_stream stream{};
};

// Lets the stream write its next chunk at the end of out. Capacity grows ahead without
// being touched; only the chunk about to be written is, so memory is touched once.
void OpenOutputChunk(bz_stream& stream, std::string& out, std::size_t used) {
    if (out.capacity() < used + Chunk)
        out.reserve(std::max(used + Chunk, 2 * out.capacity()));
    out.resize(used + Chunk);
    stream.next_out = out.data() + used;
    stream.avail_out = static_cast<unsigned>(Chunk);
}

void CloseOutputChunk(const bz_stream& stream, std::size_t& used) {
    used += Chunk - stream.avail_out;
}

// Hands the stream its next chunk of input once it has used up the last one.
void FeedInputChunk(bz_stream& stream, std::string_view input, std::size_t& fed) {
    if (stream.avail_in > 0 || fed == input.size())
        return;
    const std::size_t length = std::min(Chunk, input.size() - fed);
    // bzip2 does not write through next_in; its interface merely lacks the const.
    stream.next_in = const_cast<char*>(input.data() + fed);
    stream.avail_in = static_cast<unsigned>(length);
    fed += length;
}

} // namespace

std::string compress(std::string_view text) {
    if (text.empty())
        return {};

    Compressor compressor;
    bz_stream& stream = compressor.stream;
    std::string out;
    std::size_t used = 0;
    std::size_t fed = 0;
    while (true) {
        FeedInputChunk(stream, text, fed);
        const int action = (fed == text.size() && stream.avail_in == 0) ? BZ_FINISH : BZ_RUN;
        OpenOutputChunk(stream, out, used);
        const int status = BZ2_bzCompress(&stream, action);
        CloseOutputChunk(stream, used);
        if (status == BZ_STREAM_END)
            break;
        if (status != BZ_RUN_OK && status != BZ_FINISH_OK)
            Fail(status);
    }
    out.resize(used);
    return out;
}

std::optional<std::string> decompress(std::string_view data, std::size_t maxSize) {
    if (data.empty())
        return std::string();

    Decompressor decompressor;
    bz_stream& stream = decompressor.stream;
    std::string out;
    // Room for what text usually expands to, so that a store is seldom moved while it grows.
    out.reserve(std::min(std::min(data.size(), MaxReservedInput) * ExpectedExpansion, maxSize + Chunk));
    std::size_t used = 0;
    std::size_t fed = 0;
    while (true) {
        FeedInputChunk(stream, data, fed);
        OpenOutputChunk(stream, out, used);
        const int status = BZ2_bzDecompress(&stream);
        CloseOutputChunk(stream, used);
        if (used > maxSize)
            return std::nullopt;
        if (status == BZ_STREAM_END)
            break;
        if (status != BZ_OK)
            Fail(status);
        // With room left to write and no input left to read, the stream can only have been cut short.
        if (stream.avail_in == 0 && fed == data.size() && stream.avail_out > 0)
            Fail(BZ_UNEXPECTED_EOF);
    }
    out.resize(used);
    return out;
}

std::string statusName(int status) {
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
