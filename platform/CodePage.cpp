#include "CodePage.h"

#include "SystemCodePage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace trenvik::CodePage {
namespace {

constexpr char16_t Replacement = u'\uFFFD';
constexpr std::uint16_t NoBytes = 0xFFFF;
constexpr std::size_t LeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);

constexpr bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

constexpr std::size_t PairIndex(unsigned char lead, unsigned char trail) {
    const std::size_t row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    return row * 256 + trail;
}

// Built once from the system's converter, so that a call never opens a converter and needs no lock.
struct DecodeTable {
    std::array<char16_t, 256> single{};
    std::array<char16_t, LeadCount * 256> pair{};
};

std::unique_ptr<const DecodeTable> BuildDecodeTable() {
    const SystemCodePage system;
    auto table = std::make_unique<DecodeTable>();
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto first = static_cast<unsigned char>(byte);
        const char single = static_cast<char>(first);
        if (!IsLeadByte(first)) {
            table->single[first] = system.decode(std::string_view(&single, 1)).value_or(Replacement);
            continue;
        }
        table->single[first] = Replacement;
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {single, static_cast<char>(trail)};
            table->pair[PairIndex(first, static_cast<unsigned char>(trail))] =
                system.decode(std::string_view(pair, 2)).value_or(Replacement);
        }
    }
    return table;
}

const DecodeTable& TheDecodeTable() {
    static const std::unique_ptr<const DecodeTable> table = BuildDecodeTable();
    return *table;
}

// Code-page forms of the 256 UTF-16 units that share a high byte; a surrogate has none, so
// nothing outside the BMP encodes.
using EncodeBlock = std::array<std::uint16_t, 256>;

void FillEncodeBlock(EncodeBlock& block, unsigned high) {
    const SystemCodePage system;
    for (unsigned low = 0; low < block.size(); ++low) {
        const unsigned unit = high << 8 | low;
        const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
        block[low] = surrogate ? NoBytes : system.encode(static_cast<char16_t>(unit)).value_or(NoBytes);
    }
}

// Each block is built from the system's converter the first time a character of it is encoded:
// a password needs two or three of them, where the whole table would take longer to build than
// most commands take to run. Any thread may encode (CodePage.h), as the decoding table, a static
// built on first use, lets any thread decode: so two threads needing one new block must not both
// fill it, which the mutex sees to, and a block marked ready with release order is seen filled
// by the thread that reads the mark with acquire order, which then needs no lock.
class EncodeTable {
public:
    const EncodeBlock& block(unsigned high) {
        if (!m_ready[high].load(std::memory_order_acquire)) {
            const std::lock_guard lock(m_filling);
            if (!m_ready[high].load(std::memory_order_relaxed)) {
                FillEncodeBlock(m_blocks[high], high);
                m_ready[high].store(true, std::memory_order_release);
            }
        }
        return m_blocks[high];
    }

private:
    std::array<EncodeBlock, 256> m_blocks{};
    std::array<std::atomic<bool>, 256> m_ready{};
    std::mutex m_filling;
};

EncodeTable& TheEncodeTable() {
    static EncodeTable table;
    return table;
}

struct Decoded {
    char16_t unit;
    std::size_t length;
};

// A lead byte followed by a byte that cannot be a trail byte stands alone, so the next
// character (often ASCII) survives a damaged one.
Decoded DecodeAt(const DecodeTable& table, std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (IsLeadByte(byte) && at + 1 < bytes.size()) {
        const auto trail = static_cast<unsigned char>(bytes[at + 1]);
        if (IsTrailByte(trail)) {
            return {table.pair[PairIndex(byte, trail)], 2};
        }
    }
    return {table.single[byte], 1};
}

// How many bytes at the start of bytes are ASCII, each its own character; looked at a word at a
// time, as stored text is mostly ASCII.
std::size_t AsciiLength(std::string_view bytes) {
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= bytes.size(); at += sizeof word) {
        std::memcpy(&word, bytes.data() + at, sizeof word);
        if ((word & HighBits) != 0) {
            break;
        }
    }
    while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) {
        ++at;
    }
    return at;
}

bool IsAscii(std::string_view bytes) {
    return AsciiLength(bytes) == bytes.size();
}

} // namespace

std::optional<std::string> ToBytes(const QString& text) {
    EncodeTable& table = TheEncodeTable();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        const std::uint16_t code = table.block(unit >> 8)[unit & 0xFF];
        if (code == NoBytes) {
            return std::nullopt;
        }
        if (code > 0xFF) {
            bytes.push_back(static_cast<char>(code >> 8));
        }
        bytes.push_back(static_cast<char>(code & 0xFF));
    }
    return bytes;
}

QString ToUnicode(std::string_view bytes) {
    if (IsAscii(bytes)) {
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const DecodeTable& table = TheDecodeTable();
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded decoded = DecodeAt(table, bytes, at);
        *out++ = QChar(decoded.unit);
        at += decoded.length;
    }
    text.truncate(out - text.constData());
    return text;
}

bool IsValid(std::string_view bytes) {
    const DecodeTable& table = TheDecodeTable();
    for (std::size_t at = AsciiLength(bytes); at < bytes.size(); at += AsciiLength(bytes.substr(at))) {
        const Decoded decoded = DecodeAt(table, bytes, at);
        if (decoded.unit == Replacement) {
            return false;
        }
        at += decoded.length;
    }
    return true;
}

} // namespace trenvik::CodePage
