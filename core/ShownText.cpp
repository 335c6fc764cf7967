#include "core/ShownText.h"

namespace trenvik {

namespace {

bool IsControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

QString ShownText(const QString& text, LineBreaks lineBreaks) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (!IsControl(code) || (code == u'\n' && lineBreaks == LineBreaks::Kept)) {
            shown += c;
            continue;
        }
        shown += QStringLiteral("\\x") + QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
    return shown;
}

} // namespace trenvik
