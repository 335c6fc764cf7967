#include "Bzip2BlockDecompressor.h"

#include "Bzip2Bits.h"
#include "WorkerPool.h"

#include <bzlib.h>

#include <algorithm>
#include <deque>
#include <future>
#include <vector>

namespace trenvik::Bzip2 {

namespace {

constexpr std::size_t TrailerBits = Bzip2Bits::MagicBits + Bzip2Bits::CrcBits;
constexpr std::size_t FirstOutput = 1 << 20;

struct Block {
    std::size_t start = 0; // bit offset of its magic
    std::size_t end = 0;   // bit offset of the next magic
    std::uint32_t crc = 0;
};

// The blocks of data, when it is one stream of blocks ending just where data ends and whose CRCs
// add up to the stream's; nothing otherwise.
std::optional<std::vector<Block>> FindBlocks(std::string_view data) {
    if (data.size() < 4 || data.substr(0, 3) != "BZh" || data[3] < '1' || data[3] > '9')
        return std::nullopt;
    const std::vector<std::size_t> magics = Bzip2Bits::FindMagics(data);
    if (magics.size() < 2 || magics.front() != Bzip2Bits::HeaderBits)
        return std::nullopt;
    const std::size_t end = magics.back();
    if (Bzip2Bits::Read(data, end, Bzip2Bits::MagicBits) != Bzip2Bits::EndMagic ||
        (end + TrailerBits + 7) / 8 != data.size())
        return std::nullopt;
    std::vector<Block> blocks;
    std::uint32_t combined = 0;
    for (std::size_t i = 0; i + 1 < magics.size(); ++i) {
        if (Bzip2Bits::Read(data, magics[i], Bzip2Bits::MagicBits) != Bzip2Bits::BlockMagic ||
            magics[i + 1] - magics[i] < TrailerBits)
            return std::nullopt;
        const auto crc =
            static_cast<std::uint32_t>(Bzip2Bits::Read(data, magics[i] + Bzip2Bits::MagicBits, Bzip2Bits::CrcBits));
        blocks.push_back({magics[i], magics[i + 1], crc});
        combined = Bzip2Bits::CombineCrc(combined, crc);
    }
    if (Bzip2Bits::Read(data, end + Bzip2Bits::MagicBits, Bzip2Bits::CrcBits) != combined)
        return std::nullopt;
    return blocks;
}

// block as a stream of its own: data's header, the block, the end magic and the block's CRC.
std::string Frame(std::string_view data, const Block& block) {
    Bzip2Bits::Writer writer;
    writer.appendRange(data, 0, Bzip2Bits::HeaderBits);
    writer.appendRange(data, block.start, block.end);
    writer.append(Bzip2Bits::EndMagic, Bzip2Bits::MagicBits);
    writer.append(block.crc, Bzip2Bits::CrcBits);
    return writer.finish();
}

// The text of a framed block, when libbz2 reads it whole, to its last byte, with its CRCs right.
std::optional<std::string> DecompressFrame(const std::string& frame) {
    bz_stream stream{};
    if (BZ2_bzDecompressInit(&stream, 0, 0) != BZ_OK)
        return std::nullopt;
    std::string text(FirstOutput, '\0');
    std::size_t made = 0;
    // bzip2 does not write through next_in; its interface merely lacks the const.
    stream.next_in = const_cast<char*>(frame.data());
    stream.avail_in = static_cast<unsigned>(frame.size());
    int status = BZ_OK;
    while (status == BZ_OK) {
        if (made == text.size())
            text.resize(text.size() * 2);
        stream.next_out = text.data() + made;
        stream.avail_out = static_cast<unsigned>(std::min<std::size_t>(text.size() - made, 1U << 30));
        const unsigned room = stream.avail_out;
        status = BZ2_bzDecompress(&stream);
        made += room - stream.avail_out;
        if (status == BZ_OK && stream.avail_in == 0 && stream.avail_out > 0)
            status = BZ_UNEXPECTED_EOF;
    }
    const bool whole = status == BZ_STREAM_END && stream.avail_in == 0;
    BZ2_bzDecompressEnd(&stream);
    if (!whole)
        return std::nullopt;
    text.resize(made);
    return text;
}

// Run on a worker: whatever goes wrong, the serial decompressor is left to say what.
std::optional<std::string> DecompressBlock(std::string_view data, const Block& block) {
    try {
        return DecompressFrame(Frame(data, block));
    } catch (...) {
        return std::nullopt;
    }
}

// The serial decompressor over all of data, handing take only what comes after the text already
// handed, and never a smaller count of bytes read than already given.
Decompressed DecompressRest(std::string_view data, std::size_t maxSize, const TakePiece& take, std::size_t handed,
                            std::size_t read) {
    const auto rest = [&](std::string_view piece, std::size_t readNow) {
        const std::size_t skipped = std::min(handed, piece.size());
        handed -= skipped;
        piece.remove_prefix(skipped);
        read = std::max(read, readNow);
        return piece.empty() || take(piece, read);
    };
    return decompress(data, maxSize, rest, 1);
}

} // namespace

Decompressed DecompressBlocks(std::string_view data, std::size_t maxSize, const TakePiece& take, unsigned threads) {
    const std::optional<std::vector<Block>> blocks = FindBlocks(data);
    if (!blocks || blocks->size() < 2)
        return decompress(data, maxSize, take, 1);
    std::size_t handed = 0;
    std::size_t read = 0;
    std::deque<std::future<std::optional<std::string>>> texts;
    WorkerPool pool(threads);
    std::size_t next = 0;
    for (std::size_t i = 0; i < blocks->size(); ++i) {
        // One block more than there are threads, so that a thread finds work while one is handed.
        for (; next < blocks->size() && texts.size() <= threads; ++next) {
            const Block& block = (*blocks)[next];
            texts.push_back(pool.run([data, block] { return DecompressBlock(data, block); }));
        }
        const std::optional<std::string> text = texts.front().get();
        texts.pop_front();
        if (!text)
            return DecompressRest(data, maxSize, take, handed, read);
        if (text->size() > maxSize - handed)
            return Decompressed::TooLong;
        handed += text->size();
        read = i + 1 == blocks->size() ? data.size() : (*blocks)[i].end / 8;
        if (!text->empty() && !take(*text, read))
            return Decompressed::Stopped;
    }
    return Decompressed::Whole;
}

} // namespace trenvik::Bzip2
