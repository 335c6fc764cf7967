#include "Bzip2BlockCompressor.h"

#include "Bzip2.h"
#include "StoreError.h"

#include <bzlib.h>

#include <algorithm>
#include <stdexcept>

namespace trenvik::Bzip2 {

namespace {

constexpr std::size_t BlockBytes = 9 * 100000;
constexpr std::size_t BlockCrcAt = Bzip2Bits::HeaderBits + Bzip2Bits::MagicBits;
constexpr std::size_t TrailerBits = Bzip2Bits::MagicBits + Bzip2Bits::CrcBits;

// bzip2's documented bound for input of size bytes: 1% more and 600 bytes.
constexpr std::size_t MostCompressed(std::size_t size) {
    return size + size / 100 + 600;
}

// text as a stream of its own, at the serial compressor's settings, when it fits in room.
int CompressAlone(const std::string& text, std::size_t room, std::string& stream) {
    stream.resize(room);
    auto size = static_cast<unsigned>(room);
    // bzip2 does not write through its source; its interface merely lacks the const.
    const int status = BZ2_bzBuffToBuffCompress(stream.data(), &size, const_cast<char*>(text.data()),
                                                static_cast<unsigned>(text.size()), 9, 0, 30);
    stream.resize(size);
    return status;
}

std::string CompressAlone(const std::string& text) {
    // A block is mostly far shorter than its text, which runs can make 50 times longer: room for
    // a block's worth first, and the whole bound only should that not do.
    std::string stream;
    int status = CompressAlone(text, MostCompressed(std::min(text.size(), BlockBytes)), stream);
    if (status == BZ_OUTBUFF_FULL)
        status = CompressAlone(text, MostCompressed(text.size()), stream);
    if (status != BZ_OK)
        throw StoreError(StoreError::Kind::Compression, statusName(status));
    return stream;
}

// Where the one block of stream ends: at its end magic, which stands before the CRC and the up to
// seven bits that fill the last byte.
std::size_t BlockEnd(const std::string& stream, std::uint32_t crc) {
    const std::size_t bits = stream.size() * 8;
    for (std::size_t padding = 0; padding < 8; ++padding) {
        const std::size_t end = bits - padding - TrailerBits;
        if (Bzip2Bits::Read(stream, end, Bzip2Bits::MagicBits) == Bzip2Bits::EndMagic &&
            Bzip2Bits::Read(stream, end + Bzip2Bits::MagicBits, Bzip2Bits::CrcBits) == crc)
            return end;
    }
    throw std::logic_error("bzip2 stream without its end");
}

} // namespace

BlockCompressor::BlockCompressor(unsigned threads) : m_threads(threads), m_pool(threads) {
    m_block.reserve(BlockBytes);
}

void BlockCompressor::write(std::string_view text) {
    while (!text.empty()) {
        const std::size_t next = m_cutter.cut(text);
        m_block.append(text.substr(0, next));
        if (next == text.size())
            return;
        compressBlock();
        m_block.push_back(text[next]);
        text.remove_prefix(next + 1);
    }
}

PieceList BlockCompressor::finish() {
    if (m_block.empty())
        return {};
    compressBlock();
    while (!m_streams.empty())
        joinOldest();
    m_writer.append(Bzip2Bits::EndMagic, Bzip2Bits::MagicBits);
    m_writer.append(m_combinedCrc, Bzip2Bits::CrcBits);
    m_out.push_back(m_writer.finish());
    return std::move(m_out);
}

void BlockCompressor::compressBlock() {
    m_streams.push_back(m_pool.run([text = std::move(m_block)] { return CompressAlone(text); }));
    m_block.clear();
    m_block.reserve(BlockBytes);
    // The blocks waiting to be joined are all the text held beyond the output.
    while (m_streams.size() > m_threads)
        joinOldest();
}

void BlockCompressor::joinOldest() {
    const std::string stream = m_streams.front().get();
    m_streams.pop_front();
    if (!m_started)
        m_writer.appendRange(stream, 0, Bzip2Bits::HeaderBits);
    m_started = true;
    const auto crc = static_cast<std::uint32_t>(Bzip2Bits::Read(stream, BlockCrcAt, Bzip2Bits::CrcBits));
    m_writer.appendRange(stream, Bzip2Bits::HeaderBits, BlockEnd(stream, crc));
    m_combinedCrc = Bzip2Bits::CombineCrc(m_combinedCrc, crc);
    m_out.push_back(m_writer.takeBytes());
}

} // namespace trenvik::Bzip2
