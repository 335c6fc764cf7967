#include "CodePage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

#ifdef _WIN32
#include <windows.h>
#else
#include <bit>
#include <iconv.h>
#include <stdexcept>
#endif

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

#ifdef _WIN32

// Converts one character with the system's code page 932 converter; empty where it has no form.
class SystemCodePage {
public:
    std::optional<char16_t> decode(std::string_view bytes) const {
        wchar_t unit[2];
        const int n =
            MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), unit, 2);
        return n == 1 ? std::optional<char16_t>(static_cast<char16_t>(unit[0])) : std::nullopt;
    }

    // Best-fit stays on: it is what makes 〜 and − land on 81 60 and 81 7C.
    std::optional<std::uint16_t> encode(char16_t unit) const {
        const wchar_t wide = static_cast<wchar_t>(unit);
        unsigned char out[2];
        BOOL usedDefault = FALSE;
        const int n = WideCharToMultiByte(932, 0, &wide, 1, reinterpret_cast<char*>(out), 2, nullptr, &usedDefault);
        if (n < 1 || usedDefault) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(n == 1 ? out[0] : (out[0] << 8) | out[1]);
    }
};

#else

// glibc's CP932 carries the Windows best-fit forms, which Qt's and ICU's converters lack.
class SystemCodePage {
public:
    SystemCodePage() : m_decoder(open(Utf16, "CP932")), m_encoder(open("CP932", Utf16)) {}
    ~SystemCodePage() {
        iconv_close(m_decoder);
        iconv_close(m_encoder);
    }
    SystemCodePage(const SystemCodePage&) = delete;
    SystemCodePage& operator=(const SystemCodePage&) = delete;

    std::optional<char16_t> decode(std::string_view bytes) const {
        char16_t unit[2];
        const std::size_t written = convert(m_decoder, bytes, reinterpret_cast<char*>(unit), sizeof unit);
        return written == sizeof(char16_t) ? std::optional<char16_t>(unit[0]) : std::nullopt;
    }

    std::optional<std::uint16_t> encode(char16_t unit) const {
        unsigned char out[2];
        const std::string_view in(reinterpret_cast<const char*>(&unit), sizeof unit);
        const std::size_t written = convert(m_encoder, in, reinterpret_cast<char*>(out), sizeof out);
        if (written == 0) {
            return std::nullopt;
        }
        return static_cast<std::uint16_t>(written == 1 ? out[0] : (out[0] << 8) | out[1]);
    }

private:
    static constexpr const char* Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

    static iconv_t open(const char* to, const char* from) {
        const iconv_t descriptor = iconv_open(to, from);
        // iconv_open's own failure value.
        if (descriptor == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        }
        return descriptor;
    }

    // Bytes written, or 0 when the input is not one whole convertible character.
    static std::size_t convert(iconv_t descriptor, std::string_view in, char* out, std::size_t outSize) {
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out;
        std::size_t outLeft = outSize;
        if (iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
            return 0;
        }
        return outSize - outLeft;
    }

    iconv_t m_decoder;
    iconv_t m_encoder;
};

#endif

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
