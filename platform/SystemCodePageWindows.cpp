#include "SystemCodePage.h"

#include <windows.h>

namespace trenvik::CodePage {

// Windows converts without a converter of its own to open.
struct SystemCodePage::Converters {};

SystemCodePage::SystemCodePage() = default;

SystemCodePage::~SystemCodePage() = default;

std::optional<char16_t> SystemCodePage::decode(std::string_view bytes) const {
    wchar_t unit[2];
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), unit, 2);
    return n == 1 ? std::optional<char16_t>(static_cast<char16_t>(unit[0])) : std::nullopt;
}

// Best-fit stays on: it is what makes 〜 and − land on 81 60 and 81 7C.
std::optional<std::uint16_t> SystemCodePage::encode(char16_t unit) const {
    const wchar_t wide = static_cast<wchar_t>(unit);
    unsigned char out[2];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(932, 0, &wide, 1, reinterpret_cast<char*>(out), 2, nullptr, &usedDefault);
    if (n < 1 || usedDefault) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(n == 1 ? out[0] : (out[0] << 8) | out[1]);
}

} // namespace trenvik::CodePage
