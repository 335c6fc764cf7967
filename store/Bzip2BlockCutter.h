#pragma once

#include <cstddef>
#include <string_view>

namespace trenvik::Bzip2 {

// Follows libbz2's first stage (runs of 4 to 255 equal bytes shortened to 5) over text written in
// pieces, to find where its compressor at block size 9 ends each block when the text is all written
// before the stream is finished: when a byte brings the block to its limit, the block ends just
// before that byte, which starts the next one.
class BlockCutter final {
public:
    // Where in text the next block starts, or text.size() when this text ends no block. The byte
    // there is taken already: go on after it.
    std::size_t cut(std::string_view text);

private:
    static constexpr unsigned NoByte = 256;
    unsigned m_byte = NoByte;
    unsigned m_run = 0;
    std::size_t m_blockBytes = 0;
};

} // namespace trenvik::Bzip2
