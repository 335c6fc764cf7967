#pragma once

#include "store/Bzip2Bits.h"
#include "store/Bzip2BlockCutter.h"
#include "store/PieceList.h"
#include "store/WorkerPool.h"

#include <cstdint>
#include <deque>
#include <future>
#include <string>
#include <string_view>

namespace trenvik::Bzip2 {

// The stream the serial compressor makes of text written in pieces, its blocks compressed on
// several threads: each block's text becomes a stream of its own, whose block is then joined
// to the others after one stream header, and the stream's CRC is made from the blocks' CRCs.
class BlockCompressor final {
public:
    explicit BlockCompressor(unsigned threads);

    void write(std::string_view text);
    PieceList finish();

private:
    void compressBlock(std::string shortened);
    void joinOldest();

    BlockCutter m_cutter;
    std::deque<std::future<std::string>> m_streams;
    Bzip2Bits::Writer m_writer;
    std::uint32_t m_combinedCrc = 0;
    bool m_started = false;
    PieceList m_out;
    std::size_t m_mostWaiting;
    // Last, so that it is gone, with every job, before what the jobs use.
    WorkerPool m_pool;
};

} // namespace trenvik::Bzip2
