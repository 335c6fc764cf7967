#pragma once

#include <QMimeData>
#include <QString>

namespace trenvik::test {

// Whether copied data carries the mark that keeps clipboard managers and Windows' clipboard
// history from keeping it.
inline bool MarkedSecret(const QMimeData* data) {
    if (data == nullptr) {
        return false;
    }
#ifdef Q_OS_WIN
    return data->hasFormat(
        QStringLiteral("application/x-qt-windows-mime;value=\"ExcludeClipboardContentFromMonitorProcessing\""));
#else
    return data->data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
#endif
}

} // namespace trenvik::test
