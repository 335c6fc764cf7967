#include "cli/Utf8Text.h"

#include "cli/ExitStatus.h"

#include <QStringDecoder>

#include <utility>

namespace trenvik::cli {

std::optional<QString> DecodeUtf8(std::string_view bytes) {
    // Stateless, so a sequence cut off at the end is an error rather than held back.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

QString InputText(std::string_view bytes) {
    std::optional<QString> text = DecodeUtf8(bytes);
    if (!text) {
        throw CliError(ExitStatus::BadInput, QStringLiteral("入力が UTF-8 の文字列ではありません"));
    }
    return std::move(*text);
}

} // namespace trenvik::cli
