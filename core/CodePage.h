#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

// Each call may come from any thread, also while others convert: the windows convert on the
// GUI thread, stores are read and their rows made ready on threads of their own.
namespace trenvik::CodePage {

// Text in code page 932 bytes, with the Windows best-fit forms (〜 -> 81 60, ¥ -> 5C, ...).
// Empty optional when the text holds a character the code page cannot hold.
std::optional<std::string> ToBytes(const QString& text);

// Never fails: a byte sequence that is not valid code page 932 shows as U+FFFD.
QString ToUnicode(std::string_view bytes);

// True when every byte sequence of bytes is valid code page 932.
bool IsValid(std::string_view bytes);

// Lead bytes of a double-byte character: 81-9F and E0-FC.
constexpr bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace trenvik::CodePage
