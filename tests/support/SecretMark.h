#pragma once

#include <QMimeData>
#include <QString>

#ifdef Q_OS_WIN
#include "platform/SecretClipboardWindows.h"
#endif

namespace trenvik::test {

// Whether copied data carries the mark that keeps clipboard managers and Windows' clipboard
// history from keeping it.
inline bool MarkedSecret(const QMimeData* data) {
    if (data == nullptr) {
        return false;
    }
#ifdef Q_OS_WIN
    // What another process sees of it, scripts/smoke-windows checks.
    return data->hasFormat(QLatin1StringView(trenvik::WindowsSecretMark));
#else
    return data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
#endif
}

} // namespace trenvik::test
