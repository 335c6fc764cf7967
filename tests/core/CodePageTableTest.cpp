#include "core/CodePage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <iconv.h>

// The program's code page is a table written out from glibc's CP932; here every character and
// every byte sequence is held to what glibc itself converts.
namespace trenvik::CodePage {
namespace {

constexpr const char* Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Glibc932 {
public:
    Glibc932() : m_decoder(iconv_open(Utf16, "CP932")), m_encoder(iconv_open("CP932", Utf16)) {}
    ~Glibc932() {
        iconv_close(m_decoder);
        iconv_close(m_encoder);
    }
    Glibc932(const Glibc932&) = delete;
    Glibc932& operator=(const Glibc932&) = delete;

    // The one UTF-16 unit bytes decode to, else U+FFFD.
    char16_t decode(std::string_view bytes) const {
        const std::string out = convert(m_decoder, bytes, 4);
        char16_t unit = u'\uFFFD';
        if (out.size() == sizeof unit) {
            std::memcpy(&unit, out.data(), sizeof unit);
        }
        return unit;
    }

    std::optional<std::string> encode(char16_t unit) const {
        const std::string out = convert(m_encoder, std::string_view(reinterpret_cast<const char*>(&unit), 2), 2);
        return out.empty() ? std::nullopt : std::optional<std::string>(out);
    }

private:
    // Empty when in is not one whole character that fits in room bytes.
    static std::string convert(iconv_t descriptor, std::string_view in, std::size_t room) {
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        std::string out(room, '\0');
        char* inPtr = const_cast<char*>(in.data());
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = room;
        if (iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
            return {};
        }
        out.resize(room - outLeft);
        return out;
    }

    iconv_t m_decoder;
    iconv_t m_encoder;
};

TEST(CodePageTableTest, EveryCharacterEncodesAsGlibcEncodesIt) {
    const Glibc932 glibc;
    for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
        const auto character = static_cast<char16_t>(unit);
        EXPECT_EQ(ToBytes(QString(QChar(character))), glibc.encode(character)) << std::hex << unit;
    }
}

TEST(CodePageTableTest, EveryByteAndPairDecodesAsGlibcDecodesIt) {
    const Glibc932 glibc;
    for (unsigned first = 0; first <= 0xFF; ++first) {
        const std::string single(1, static_cast<char>(first));
        const char16_t alone = IsLeadByte(static_cast<unsigned char>(first)) ? u'\uFFFD' : glibc.decode(single);
        EXPECT_EQ(ToUnicode(single), QString(QChar(alone))) << std::hex << first;
        if (!IsLeadByte(static_cast<unsigned char>(first))) {
            continue;
        }
        for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) {
                continue; // not a trail byte: the lead stands alone
            }
            const std::string pair{static_cast<char>(first), static_cast<char>(trail)};
            EXPECT_EQ(ToUnicode(pair), QString(QChar(glibc.decode(pair)))) << std::hex << first << ' ' << trail;
        }
    }
}

} // namespace
} // namespace trenvik::CodePage
