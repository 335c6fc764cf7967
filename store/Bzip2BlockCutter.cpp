#include "Bzip2BlockCutter.h"

namespace trenvik::Bzip2 {

namespace {

// 100 000 bytes for each step of block size 9, less libbz2's margin for the run still open.
constexpr std::size_t BlockLimit = 9 * 100000 - 19;
constexpr unsigned LongestRun = 255;

// What a closed run adds to the block: the bytes themselves, or four and a count.
constexpr std::size_t RunBytes(unsigned run) {
    return run < 4 ? run : 5;
}

} // namespace

std::size_t BlockCutter::cut(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned byte = static_cast<unsigned char>(text[i]);
        if (byte == m_byte && m_run < LongestRun) {
            ++m_run;
            continue;
        }
        if (m_byte != NoByte)
            m_blockBytes += RunBytes(m_run);
        m_byte = byte;
        m_run = 1;
        // Only a closed run grows the block, and the byte that closed it stays open.
        if (m_blockBytes >= BlockLimit) {
            m_blockBytes = 0;
            return i;
        }
    }
    return text.size();
}

} // namespace trenvik::Bzip2
