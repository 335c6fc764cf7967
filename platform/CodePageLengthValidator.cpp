#include "platform/CodePageLengthValidator.h"

#include "core/CodePage.h"
#include "store/SecureWipe.h"

namespace trenvik {

CodePageLengthValidator::CodePageLengthValidator(int maxBytes, QObject* parent)
    : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State CodePageLengthValidator::validate(QString& input, int& /*pos*/) const {
    return byteLength(input) <= m_maxBytes ? Acceptable : Invalid;
}

int CodePageLengthValidator::byteLength(const QString& text) {
    // What is counted is a password, in the boxes that count bytes.
    if (auto bytes = CodePage::ToBytes(text)) {
        const auto length = static_cast<int>(bytes->size());
        WipeString(*bytes);
        return length;
    }
    // Text the code page cannot hold is refused on OK; meanwhile count it as wide.
    int length = 0;
    for (const QChar c : text) {
        const bool narrow = c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F);
        length += narrow ? 1 : 2;
    }
    return length;
}

} // namespace trenvik
