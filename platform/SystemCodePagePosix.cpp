/*
 * Converts single characters between code page 932 and UTF-16 through two iconv descriptors, which
 * live as long as the object. Both directions go through Convert, then judge the result by the
 * number of bytes written. A descriptor carries conversion state, so even the const methods must
 * not run on one object from several threads at once.
 */
#include "SystemCodePage.h"

#include <bit>
#include <stdexcept>
#include <string>

#include <iconv.h>

// glibc's CP932 carries the Windows best-fit forms, which Qt's and ICU's converters lack.
namespace trenvik::CodePage {

namespace {

// Naming the byte order keeps iconv from writing a byte order mark, and lets char16_t values be
// passed as they lie in memory.
constexpr const char* Utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

iconv_t Open(const char* to, const char* from) {
    const iconv_t descriptor = iconv_open(to, from);
    // iconv_open's own failure value.
    if (descriptor == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    return descriptor;
}

// Bytes written, or 0 when the input is not one whole convertible character.
std::size_t Convert(iconv_t descriptor, std::string_view in, char* out, std::size_t outSize) {
    // Returns the descriptor to its initial state, so an earlier failed input cannot affect this
    // one.
    iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
    // iconv's signature wants a non-const pointer, though it only reads the input.
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = outSize;
    if (iconv(descriptor, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) {
        return 0;
    }
    return outSize - outLeft;
}

} // namespace

struct SystemCodePage::Converters {
    iconv_t decoder = Open(Utf16, "CP932");
    iconv_t encoder = Open("CP932", Utf16);

    Converters() = default;
    ~Converters() {
        iconv_close(decoder);
        iconv_close(encoder);
    }
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
};

SystemCodePage::SystemCodePage() : m_converters(std::make_unique<Converters>()) {}

// Defined here because unique_ptr can delete Converters only where the type is complete.
SystemCodePage::~SystemCodePage() = default;

std::optional<char16_t> SystemCodePage::decode(std::string_view bytes) const {
    char16_t unit[2];
    const std::size_t written = Convert(m_converters->decoder, bytes, reinterpret_cast<char*>(unit), sizeof unit);
    // Exactly one unit counts: two ASCII bytes convert to two units, 4 bytes, and give nothing.
    return written == sizeof(char16_t) ? std::optional<char16_t>(unit[0]) : std::nullopt;
}

std::optional<std::uint16_t> SystemCodePage::encode(char16_t unit) const {
    unsigned char out[2];
    const std::string_view in(reinterpret_cast<const char*>(&unit), sizeof unit);
    const std::size_t written = Convert(m_converters->encoder, in, reinterpret_cast<char*>(out), sizeof out);
    if (written == 0) {
        return std::nullopt;
    }
    // あ converts to the bytes 82 A0 and gives 0x82A0; A is one byte and gives 0x0041.
    return static_cast<std::uint16_t>(written == 1 ? out[0] : (out[0] << 8) | out[1]);
}

} // namespace trenvik::CodePage
