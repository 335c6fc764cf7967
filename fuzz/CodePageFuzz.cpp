// Code page 932 conversion: decoding never fails, valid bytes re-encode to bytes that
// decode to the same text, and any UTF-16 text either is refused or encodes to valid
// bytes that a further decode and encode leave as they are.

#include "fuzz/FuzzCheck.h"

#include "core/CodePage.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

using namespace trenvik;

void CheckDecoding(std::string_view bytes) {
    const QString text = CodePage::ToUnicode(bytes);
    if (!CodePage::IsValid(bytes)) {
        return;
    }
    const std::optional<std::string> encoded = CodePage::ToBytes(text);
    fuzz::Check(encoded.has_value(), "text decoded from valid bytes encodes");
    fuzz::Check(CodePage::ToUnicode(*encoded) == text, "re-encoded text decodes the same");
}

// The input's bytes as UTF-16 units, as an edit box could hand them over, lone surrogates included.
void CheckEncoding(const std::uint8_t* data, std::size_t size) {
    QString text(static_cast<qsizetype>(size / sizeof(char16_t)), Qt::Uninitialized);
    std::memcpy(text.data(), data, static_cast<std::size_t>(text.size()) * sizeof(char16_t));
    const std::optional<std::string> encoded = CodePage::ToBytes(text);
    if (!encoded) {
        return;
    }
    fuzz::Check(CodePage::IsValid(*encoded), "accepted text encodes to valid bytes");
    fuzz::Check(CodePage::ToBytes(CodePage::ToUnicode(*encoded)) == encoded, "encoded bytes are stable");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckDecoding(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckEncoding(data, size);
    return 0;
}
