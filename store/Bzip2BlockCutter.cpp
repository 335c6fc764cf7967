#include "store/Bzip2BlockCutter.h"

#include "store/Bzip2Settings.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace trenvik::Bzip2 {

namespace {

// 100 000 bytes for each step of the block size, less libbz2's margin for the run still open.
constexpr std::size_t BlockLimit = BlockSize100k * 100000 - 19;
// The limit, the run that reached it and the run left open at the end.
constexpr std::size_t MostBlockBytes = BlockLimit + std::size_t{2} * 5;
constexpr unsigned LongestRun = 255;
// A run this long is written as this many bytes and a count of the rest.
constexpr unsigned ShortenedRun = 4;

} // namespace

BlockCutter::BlockCutter() : m_block(MostBlockBytes, '\0') {}

std::size_t BlockCutter::cut(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned byte = static_cast<unsigned char>(text[i]);
        if (byte == m_byte && m_run < LongestRun) {
            ++m_run;
            continue;
        }
        if (m_byte != NoByte) {
            closeRun();
        }
        m_byte = byte;
        m_run = 1;
        // Only a closed run grows the block, and the byte that closed it stays open.
        if (m_blockBytes >= BlockLimit) {
            return i;
        }
    }
    return text.size();
}

void BlockCutter::closeRun() {
    char* out = m_block.data() + m_blockBytes;
    const char byte = static_cast<char>(m_byte);
    if (m_run < ShortenedRun) {
        std::memset(out, byte, m_run);
        m_blockBytes += m_run;
        return;
    }
    std::memset(out, byte, ShortenedRun);
    out[ShortenedRun] = static_cast<char>(m_run - ShortenedRun);
    m_blockBytes += ShortenedRun + 1;
}

std::string BlockCutter::takeBlock() {
    std::string block = std::exchange(m_block, std::string(MostBlockBytes, '\0'));
    block.resize(std::exchange(m_blockBytes, 0));
    return block;
}

std::string BlockCutter::finish() {
    if (m_byte != NoByte) {
        closeRun();
    }
    m_byte = NoByte;
    return takeBlock();
}

std::size_t BlockExpansion::fill(char* out, std::size_t room) {
    std::size_t written = 0;
    while (written < room) {
        if (m_repeat > 0) {
            const std::size_t count = std::min(m_repeat, room - written);
            std::memset(out + written, static_cast<int>(m_last), count);
            written += count;
            m_repeat -= count;
            continue;
        }
        if (m_at == m_shortened.size()) {
            break;
        }
        const unsigned byte = static_cast<unsigned char>(m_shortened[m_at++]);
        if (m_same == ShortenedRun) {
            // After four equal bytes, how many more; the next byte starts a run of its own.
            m_repeat = byte;
            m_same = 0;
            continue;
        }
        out[written++] = static_cast<char>(byte);
        m_same = byte == m_last ? m_same + 1 : 1;
        m_last = byte;
    }
    return written;
}

} // namespace trenvik::Bzip2
