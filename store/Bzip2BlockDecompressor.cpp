#include "store/Bzip2BlockDecompressor.h"

#include "store/Bzip2Bits.h"
#include "store/Bzip2Stream.h"
#include "store/Bzip2ThreadTables.h"
#include "store/RawBytes.h"
#include "store/StoreError.h"
#include "store/WorkerPool.h"

#include <bzlib.h>

#include <algorithm>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace trenvik::Bzip2 {

namespace {

constexpr std::size_t TrailerBits = Bzip2Bits::MagicBits + Bzip2Bits::CrcBits;
constexpr std::size_t FirstOutput = 1 << 20;
// How much text a worker makes before it looks whether it should stop.
constexpr std::size_t Step = std::size_t{256} * 1024;
// A block's text is seldom much longer than the block; one of long runs, up to 50 times longer,
// is left to be handed as it comes.
constexpr std::size_t MostHeld = 8 << 20;

struct Block {
    std::size_t start = 0; // bit offset of its magic
    std::size_t end = 0;   // bit offset of the next magic
    std::uint32_t crc = 0;
    std::size_t readAfter = 0; // bytes of data read once it is handed: all of them after the last
};

// Every magic in data, searched in pieces on threads at once where data is long.
std::vector<std::size_t> FindMagicsOn(std::string_view data, unsigned threads) {
    constexpr std::size_t SmallestPiece = std::size_t{4} << 20;
    const std::size_t pieces = std::min<std::size_t>(threads, data.size() / SmallestPiece);
    if (pieces < 2) {
        return Bzip2Bits::FindMagics(data);
    }
    WorkerPool pool(static_cast<unsigned>(pieces));
    std::vector<std::future<std::vector<std::size_t>>> found;
    for (std::size_t piece = 0; piece < pieces; ++piece) {
        found.push_back(pool.run([data, piece, pieces] {
            return Bzip2Bits::FindMagics(data, data.size() * piece / pieces, data.size() * (piece + 1) / pieces);
        }));
    }
    std::vector<std::vector<std::size_t>> parts;
    for (auto& part : found) {
        parts.push_back(part.get());
    }
    std::vector<std::size_t> magics;
    for (const std::vector<std::size_t>& part : parts) {
        magics.insert(magics.end(), part.begin(), part.end());
    }
    return magics;
}

// The blocks of data, when it is one stream of blocks ending just where data ends and whose CRCs
// add up to the stream's; nothing otherwise.
std::optional<std::vector<Block>> FindBlocks(std::string_view data, unsigned threads) {
    if (data.size() < 4 || data.substr(0, 3) != "BZh" || data[3] < '1' || data[3] > '9') {
        return std::nullopt;
    }
    const std::vector<std::size_t> magics = FindMagicsOn(data, threads);
    if (magics.size() < 2 || magics.front() != Bzip2Bits::HeaderBits) {
        return std::nullopt;
    }
    const std::size_t end = magics.back();
    if (Bzip2Bits::Read(data, end, Bzip2Bits::MagicBits) != Bzip2Bits::EndMagic ||
        (end + TrailerBits + 7) / 8 != data.size()) {
        return std::nullopt;
    }
    std::vector<Block> blocks;
    std::uint32_t combined = 0;
    for (std::size_t i = 0; i + 1 < magics.size(); ++i) {
        if (Bzip2Bits::Read(data, magics[i], Bzip2Bits::MagicBits) != Bzip2Bits::BlockMagic ||
            magics[i + 1] - magics[i] < TrailerBits) {
            return std::nullopt;
        }
        const auto crc =
            static_cast<std::uint32_t>(Bzip2Bits::Read(data, magics[i] + Bzip2Bits::MagicBits, Bzip2Bits::CrcBits));
        blocks.push_back({magics[i], magics[i + 1], crc, i + 2 == magics.size() ? data.size() : magics[i + 1] / 8});
        combined = Bzip2Bits::CombineCrc(combined, crc);
    }
    if (Bzip2Bits::Read(data, end + Bzip2Bits::MagicBits, Bzip2Bits::CrcBits) != combined) {
        return std::nullopt;
    }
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

// Thrown when only the serial decompressor, reading the stream again, can say what is wrong.
struct Unreadable {};

// What a worker made of a framed block.
struct BlockText {
    enum class Kind { Whole, Unreadable, Long } kind = Kind::Unreadable;
    RawBytes text;     // when Whole
    std::string frame; // when Long: for the text to be handed as it comes, as the serial decompressor does
};

// The text of a framed block, when libbz2 reads it whole, to its last byte, with its CRCs right,
// and it is no longer than a worker holds.
BlockText DecompressFrame(std::string frame, const WorkerPool& pool) {
    std::size_t surelyWritten = 4 * frame.size();
    DecompressStream decompressing({ThreadTables::Allocate, ThreadTables::Release, &surelyWritten});
    if (!decompressing.started()) {
        return {};
    }
    bz_stream& stream = decompressing.stream;
    BlockText block;
    RawBytes& text = block.text;
    // bzip2 does not write through next_in; its interface merely lacks the const.
    stream.next_in = const_cast<char*>(frame.data());
    stream.avail_in = static_cast<unsigned>(frame.size());
    int status = BZ_OK;
    while (status == BZ_OK && text.size() < MostHeld && !pool.closing()) {
        if (text.room() == 0) {
            text.reserveMore(std::max(FirstOutput, text.size()));
        }
        stream.next_out = text.end();
        stream.avail_out = static_cast<unsigned>(std::min(text.room(), Step));
        const unsigned room = stream.avail_out;
        status = BZ2_bzDecompress(&stream);
        text.added(room - stream.avail_out);
        if (status == BZ_OK && stream.avail_in == 0 && stream.avail_out > 0) {
            status = BZ_UNEXPECTED_EOF;
        }
    }
    if (status == BZ_STREAM_END && stream.avail_in == 0) {
        block.kind = BlockText::Kind::Whole;
    } else if (status == BZ_OK && text.size() >= MostHeld) {
        text = RawBytes();
        block.frame = std::move(frame);
        block.kind = BlockText::Kind::Long;
    }
    return block;
}

// Run on a worker: whatever goes wrong, the serial decompressor is left to say what.
BlockText DecompressBlock(std::string_view data, const Block& block, const WorkerPool& pool) {
    try {
        return DecompressFrame(Frame(data, block), pool);
    } catch (...) {
        return {};
    }
}

// Hands on the text of blocks in order, keeping count of what went, so that the serial
// decompressor can take over where they leave off.
class Handing final {
public:
    Handing(std::string_view data, std::size_t maxSize, const TakePiece& take)
        : m_data(data), m_maxSize(maxSize), m_take(take) {}

    // Empty optional while there is more to hand. Throws Unreadable where the serial decompressor
    // has to say what comes: a block of long runs found damaged as it is handed, text too long.
    std::optional<Decompressed> hand(const Block& block, const BlockText& text) {
        if (text.kind == BlockText::Kind::Long) {
            return handLong(block, text.frame);
        }
        return handWhole(block, text.text.view());
    }

    // The serial decompressor over all of data, handing take only what comes after the text
    // already handed, and never a smaller count of bytes read than already given.
    Decompressed rest() {
        std::size_t skip = m_handed;
        const auto rest = [&](std::string_view piece, std::size_t readNow) {
            const std::size_t skipped = std::min(skip, piece.size());
            skip -= skipped;
            piece.remove_prefix(skipped);
            m_read = std::max(m_read, readNow);
            return piece.empty() || m_take(piece, m_read);
        };
        return Decompress(m_data, m_maxSize, rest, 1);
    }

private:
    std::optional<Decompressed> handWhole(const Block& block, std::string_view text) {
        // Where the text grows too long, the serial decompressor hands a part of the block first.
        if (text.size() > m_maxSize - m_handed) {
            throw Unreadable{};
        }
        m_handed += text.size();
        m_read = block.readAfter;
        if (!text.empty() && !m_take(text, m_read)) {
            return Decompressed::Stopped;
        }
        return std::nullopt;
    }

    // A block of long runs, handed as the serial decompressor hands it, a piece at a time.
    std::optional<Decompressed> handLong(const Block& block, const std::string& frame) {
        const std::size_t start = m_read;
        const std::size_t blockBytes = block.readAfter - start;
        bool taking = false;
        const auto take = [&](std::string_view piece, std::size_t readNow) {
            m_handed += piece.size();
            m_read = std::max(m_read, start + std::min(readNow, blockBytes));
            taking = true;
            const bool more = m_take(piece, m_read);
            taking = false;
            return more;
        };
        Decompressed result = Decompressed::Whole;
        try {
            result = Decompress(frame, m_maxSize - m_handed, take, 1);
        } catch (const StoreError&) {
            if (taking) {
                throw;
            }
            throw Unreadable{};
        }
        if (result != Decompressed::Whole) {
            return result;
        }
        m_read = block.readAfter;
        return std::nullopt;
    }

    std::string_view m_data;
    std::size_t m_maxSize;
    const TakePiece& m_take;
    std::size_t m_handed = 0;
    std::size_t m_read = 0;
};

} // namespace

Decompressed DecompressBlocks(std::string_view data, std::size_t maxSize, const TakePiece& take, unsigned threads) {
    const std::optional<std::vector<Block>> blocks = FindBlocks(data, threads);
    if (!blocks || blocks->size() < 2) {
        return Decompress(data, maxSize, take, 1);
    }
    threads = ThreadsForBlocks(blocks->size(), threads);
    Handing handing(data, maxSize, take);
    std::deque<std::future<BlockText>> texts;
    // Last, so that its jobs have stopped before what they use goes.
    WorkerPool pool(threads);
    std::size_t next = 0;
    for (const Block& block : *blocks) {
        // Twice as many blocks as threads, so that no thread waits for the oldest block to be
        // handed when the next few come out faster.
        for (; next < blocks->size() && texts.size() < 2 * std::size_t{threads}; ++next) {
            const Block& ahead = (*blocks)[next];
            texts.push_back(pool.run([data, ahead, &pool] { return DecompressBlock(data, ahead, pool); }));
        }
        const BlockText text = texts.front().get();
        texts.pop_front();
        try {
            if (text.kind == BlockText::Kind::Unreadable) {
                throw Unreadable{};
            }
            if (const std::optional<Decompressed> ended = handing.hand(block, text)) {
                return *ended;
            }
        } catch (const Unreadable&) {
            // The threads have nothing more to do: the serial decompressor reads all again.
            pool.close();
            return handing.rest();
        }
    }
    return Decompressed::Whole;
}

} // namespace trenvik::Bzip2
