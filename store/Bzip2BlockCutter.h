#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trenvik::Bzip2 {

// Follows libbz2's first stage (runs of 4 to 255 equal bytes shortened to four and a count) over
// text written in pieces, to find where its compressor at block size 9 ends each block when the
// text is all written before the stream is finished: when a byte brings the block to its limit, the
// block ends just before that byte, which starts the next one. Blocks are kept in that shortened
// form, which a block's worth of text of any kind fits, where the text itself can be 50 times longer.
class BlockCutter final {
public:
    BlockCutter();

    // Where in text the next block starts, or text.size() when this text ends no block. The byte
    // there is taken already: go on after it.
    std::size_t cut(std::string_view text);
    // The block that the last cut ended.
    std::string takeBlock();
    // The last block, with the run still open; empty when no text was written.
    std::string finish();

private:
    void closeRun();

    static constexpr unsigned NoByte = 256;
    unsigned m_byte = NoByte;
    unsigned m_run = 0;
    std::string m_block;
    std::size_t m_blockBytes = 0;
};

// The text of a block in the form BlockCutter keeps, handed out a piece at a time.
class BlockExpansion final {
public:
    explicit BlockExpansion(std::string_view shortened) : m_shortened(shortened) {}

    // Writes up to room bytes of text to out; how many.
    std::size_t fill(char* out, std::size_t room);
    bool done() const { return m_repeat == 0 && m_at == m_shortened.size(); }

private:
    std::string_view m_shortened;
    std::size_t m_at = 0;
    unsigned m_last = 256;
    unsigned m_same = 0;
    std::size_t m_repeat = 0;
};

} // namespace trenvik::Bzip2
