#pragma once

#include "core/StoreLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Folders under root laid out as an installation of the program: its bin folder, and the
// desktop entry that marks the installation. Returns the bin folder.
inline QString MakeInstalledLayout(const QString& root) {
    QString bin = QDir::cleanPath(root + QStringLiteral("/bin"));
    const QString marker = QDir::cleanPath(QDir(bin).filePath(trenvik::InstallationMarker()));
    QDir().mkpath(bin);
    QDir().mkpath(QFileInfo(marker).path());
    QFile(marker).open(QIODevice::WriteOnly);
    return bin;
}
