#include "store/Bzip2BlockCompressor.h"

#include "store/Bzip2Settings.h"
#include "store/Bzip2Status.h"
#include "store/Bzip2Stream.h"
#include "store/Bzip2ThreadTables.h"

#include <bzlib.h>

#include <algorithm>
#include <stdexcept>

namespace trenvik::Bzip2 {

namespace {

constexpr std::size_t Chunk = std::size_t{64} * 1024;
constexpr std::size_t BlockCrcAt = Bzip2Bits::HeaderBits + Bzip2Bits::MagicBits;
constexpr std::size_t TrailerBits = Bzip2Bits::MagicBits + Bzip2Bits::CrcBits;

// Thrown into a job that gave up because its pool is going; no one waits for its result.
struct Abandoned {};

class Stream final {
public:
    // blockSize: how many bytes the block holds once its runs are shortened.
    explicit Stream(std::size_t blockSize)
        : m_surelyWritten(4 * blockSize),
          m_compressing({ThreadTables::Allocate, ThreadTables::Release, &m_surelyWritten}) {}

    // Compresses input into out; BZ_FINISH also ends the stream.
    void feed(const char* input, std::size_t size, int action, std::string& out) {
        // bzip2 does not write through next_in; its interface merely lacks the const.
        m_stream.next_in = const_cast<char*>(input);
        m_stream.avail_in = static_cast<unsigned>(size);
        while (true) {
            if (out.size() - m_made < Chunk) {
                out.resize(out.size() + std::max(out.size(), Chunk));
            }
            m_stream.next_out = out.data() + m_made;
            m_stream.avail_out = static_cast<unsigned>(out.size() - m_made);
            const unsigned room = m_stream.avail_out;
            const int status = BZ2_bzCompress(&m_stream, action);
            m_made += room - m_stream.avail_out;
            if (status == BZ_STREAM_END || (status == BZ_RUN_OK && m_stream.avail_in == 0)) {
                return;
            }
            if (status != BZ_RUN_OK && status != BZ_FINISH_OK) {
                Fail(status);
            }
        }
    }

    std::size_t made() const { return m_made; }

private:
    std::size_t m_surelyWritten;
    CompressStream m_compressing;
    bz_stream& m_stream = m_compressing.stream;
    std::size_t m_made = 0;
};

// A block's text as a stream of its own, at the settings of every store; its text is made
// from the shortened form a chunk at a time, so that a block of long runs never exists whole.
std::string CompressAlone(const std::string& shortened, const WorkerPool& pool) {
    Stream stream(shortened.size());
    std::string out;
    out.resize(shortened.size() / 2 + Chunk);
    BlockExpansion expansion(shortened);
    std::string chunk(Chunk, '\0');
    while (!expansion.done()) {
        if (pool.closing()) {
            throw Abandoned{};
        }
        const std::size_t size = expansion.fill(chunk.data(), chunk.size());
        stream.feed(chunk.data(), size, BZ_RUN, out);
    }
    stream.feed(nullptr, 0, BZ_FINISH, out);
    out.resize(stream.made());
    return out;
}

// Where the one block of stream ends: at its end magic, which stands before the CRC and the up to
// seven bits that fill the last byte.
std::size_t BlockEnd(const std::string& stream, std::uint32_t crc) {
    const std::size_t bits = stream.size() * 8;
    for (std::size_t padding = 0; padding < 8; ++padding) {
        const std::size_t end = bits - padding - TrailerBits;
        if (Bzip2Bits::Read(stream, end, Bzip2Bits::MagicBits) == Bzip2Bits::EndMagic &&
            Bzip2Bits::Read(stream, end + Bzip2Bits::MagicBits, Bzip2Bits::CrcBits) == crc) {
            return end;
        }
    }
    throw std::logic_error("bzip2 stream without its end");
}

} // namespace

// Twice as many blocks as threads may wait, so that no thread runs out of work while the
// oldest is joined and the next one cut.
BlockCompressor::BlockCompressor(unsigned threads) : m_mostWaiting(2 * std::size_t{threads}), m_pool(threads) {}

void BlockCompressor::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t next = m_cutter.cut(text);
        if (next == text.size()) {
            return;
        }
        compressBlock(m_cutter.takeBlock());
        text.remove_prefix(next + 1);
    }
}

PieceList BlockCompressor::finish() {
    // Written text leaves at least its last run here.
    std::string last = m_cutter.finish();
    if (last.empty()) {
        return {};
    }
    compressBlock(std::move(last));
    while (!m_streams.empty()) {
        joinOldest();
    }
    m_writer.append(Bzip2Bits::EndMagic, Bzip2Bits::MagicBits);
    m_writer.append(m_combinedCrc, Bzip2Bits::CrcBits);
    m_out.push_back(m_writer.finish());
    return std::move(m_out);
}

void BlockCompressor::compressBlock(std::string shortened) {
    m_streams.push_back(
        m_pool.run([shortened = std::move(shortened), this] { return CompressAlone(shortened, m_pool); }));
    while (m_streams.size() > m_mostWaiting) {
        joinOldest();
    }
}

void BlockCompressor::joinOldest() {
    const std::string stream = m_streams.front().get();
    m_streams.pop_front();
    if (!m_started) {
        m_writer.appendRange(stream, 0, Bzip2Bits::HeaderBits);
    }
    m_started = true;
    const auto crc = static_cast<std::uint32_t>(Bzip2Bits::Read(stream, BlockCrcAt, Bzip2Bits::CrcBits));
    m_writer.appendRange(stream, Bzip2Bits::HeaderBits, BlockEnd(stream, crc));
    m_combinedCrc = Bzip2Bits::CombineCrc(m_combinedCrc, crc);
    m_out.push_back(m_writer.takeBytes());
}

} // namespace trenvik::Bzip2
