#include "core/CodePage.h"

#include "core/CodePage932Table.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace trenvik::CodePage {
namespace {

constexpr char16_t Replacement = u'\uFFFD';
constexpr std::uint16_t NoBytes = 0xFFFF;

constexpr bool IsTrailByte(unsigned char byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

constexpr std::size_t PairIndex(unsigned char lead, unsigned char trail) {
    const std::size_t row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0x9F - 0x81 + 1);
    return row * TrailCount + (trail - 0x40);
}

// The code-page form of every UTF-16 unit, built once from the decoding table: the first
// sequence that decodes to a unit, unless the table's exceptions say otherwise. A surrogate has
// none, so nothing outside the BMP encodes.
using EncodeTable = std::array<std::uint16_t, 0x10000>;

std::unique_ptr<const EncodeTable> BuildEncodeTable() {
    auto table = std::make_unique<EncodeTable>();
    table->fill(NoBytes);
    const auto take = [&table](char16_t unit, std::uint16_t bytes) {
        if (unit != Replacement && (*table)[unit] == NoBytes) {
            (*table)[unit] = bytes;
        }
    };
    for (unsigned byte = 0; byte < SingleUnits.size(); ++byte) {
        take(SingleUnits[byte], static_cast<std::uint16_t>(byte));
    }
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsLeadByte(static_cast<unsigned char>(lead))) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            take(PairUnits[PairIndex(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail))],
                 static_cast<std::uint16_t>(lead << 8 | trail));
        }
    }
    for (const EncodeException& exception : EncodeExceptions) {
        (*table)[exception.unit] = exception.bytes;
    }
    return table;
}

// A static built on first use, so that any thread may encode (CodePage.h).
const EncodeTable& TheEncodeTable() {
    static const std::unique_ptr<const EncodeTable> table = BuildEncodeTable();
    return *table;
}

struct Decoded {
    char16_t unit;
    std::size_t length;
};

// A lead byte followed by a byte that cannot be a trail byte stands alone, so the next
// character (often ASCII) survives a damaged one.
Decoded DecodeAt(std::string_view bytes, std::size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (IsLeadByte(byte) && at + 1 < bytes.size()) {
        const auto trail = static_cast<unsigned char>(bytes[at + 1]);
        if (IsTrailByte(trail)) {
            return {PairUnits[PairIndex(byte, trail)], 2};
        }
    }
    return {SingleUnits[byte], 1};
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
    const EncodeTable& table = TheEncodeTable();
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar character : text) {
        const char16_t unit = character.unicode();
        const std::uint16_t code = table[unit];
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
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t at = 0; at < bytes.size();) {
        const Decoded decoded = DecodeAt(bytes, at);
        *out++ = QChar(decoded.unit);
        at += decoded.length;
    }
    text.truncate(out - text.constData());
    return text;
}

bool IsValid(std::string_view bytes) {
    for (std::size_t at = AsciiLength(bytes); at < bytes.size(); at += AsciiLength(bytes.substr(at))) {
        const Decoded decoded = DecodeAt(bytes, at);
        if (decoded.unit == Replacement) {
            return false;
        }
        at += decoded.length;
    }
    return true;
}

} // namespace trenvik::CodePage
