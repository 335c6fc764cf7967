/*
 * Carries csv and tsv text between bytes and QString in one of two ways: real conversion for
 * UTF-8, or Latin-1 in both directions, which gives each byte the character of the same number and
 * takes it back unchanged.
 */
#include "cli/TextEncoding.h"

#include "cli/Utf8Text.h"
#include "core/CodePage.h"

namespace trenvik::cli {

QString InputText(std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Utf8) {
        return InputText(bytes);
    }
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::optional<std::string> StoredBytes(const QString& field, Encoding encoding) {
    if (encoding == Encoding::Utf8) {
        return CodePage::ToBytes(field);
    }
    const QByteArray bytes = field.toLatin1();
    std::string stored(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Nothing has checked the bytes on this path yet: a lone 81 came through as U+0081 and is
    // refused here.
    return CodePage::IsValid(stored) ? std::optional<std::string>(std::move(stored)) : std::nullopt;
}

QString OutputText(std::string_view stored, Encoding encoding) {
    return encoding == Encoding::Utf8 ? CodePage::ToUnicode(stored)
                                      : QString::fromLatin1(stored.data(), static_cast<qsizetype>(stored.size()));
}

QByteArray OutputBytes(const QString& text, Encoding encoding) {
    return encoding == Encoding::Utf8 ? text.toUtf8() : text.toLatin1();
}

} // namespace trenvik::cli
