#include "core/StoreLocation.h"

#include "store/SystemReason.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>

#ifdef Q_OS_WIN
#include "core/StoreFolderWindows.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace trenvik {

namespace {

const QString StoreName = QStringLiteral("Activation.db");

#ifndef Q_OS_WIN
QString Reason(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

bool Writable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// Each missing folder on the way is made for its owner alone, as the user's data folders are.
// Empty when the folder is there and writable; else why not.
QString MakePrivateFolder(const QString& folder) {
    const QString parent = QFileInfo(folder).path();
    if (!QFileInfo(parent).isDir() && parent != folder) {
        QString why = MakePrivateFolder(parent);
        if (!why.isEmpty()) {
            return why;
        }
    }
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return Reason(LastSystemReason());
    }
    if (!QFileInfo(folder).isDir()) {
        return Reason(SystemReason(ENOTDIR));
    }
    return Writable(folder) ? QString() : Reason(SystemReason(EACCES));
}
#endif

StorePlaces Survey(const QString& programFolder, const QString& userDataFolder) {
    StorePlaces places;
    places.programFolder = programFolder;
    const QFileInfo beside(QDir(programFolder).filePath(StoreName));
    places.storeBesideProgram = beside.exists() || beside.isSymLink();
    places.programFolderWritable = Writable(programFolder);
    places.installed = QFileInfo::exists(QDir(programFolder).filePath(InstallationMarker()));
    places.userDataFolder = userDataFolder;
    return places;
}

} // namespace

StoreLocation StoreLocation::none(QString reason) {
    StoreLocation location{QString()};
    location.m_reason = std::move(reason);
    return location;
}

std::filesystem::path StoreLocation::store() const {
    if (!found()) {
        return {};
    }
    // In the system's own separators, as the file name is joined on with them.
    return std::filesystem::path(QDir::toNativeSeparators(m_folder).toStdU16String()) / m_fileName.toStdU16String();
}

StorePlace ChooseStorePlace(const StorePlaces& places) {
    if (places.storeBesideProgram) {
        return StorePlace::BesideProgram;
    }
    if (!places.installed && places.programFolderWritable) {
        return StorePlace::BesideProgram;
    }
    return places.userDataFolder.isEmpty() ? StorePlace::Nowhere : StorePlace::UserData;
}

QString InstallationMarker() {
    return QStringLiteral(TRENVIK_INSTALLATION_MARKER);
}

StorePlace PlaceOfStore(const QString& programFolder, const QString& userDataFolder) {
    return ChooseStorePlace(Survey(programFolder, userDataFolder));
}

StoreLocation LocateStore(const QString& programFolder, const QString& userDataFolder) {
    const StorePlaces places = Survey(programFolder, userDataFolder);
    switch (ChooseStorePlace(places)) {
    case StorePlace::BesideProgram:
        return StoreLocation(programFolder);
    case StorePlace::Nowhere:
        return StoreLocation::none(
            QStringLiteral("データベースファイルを置ける場所がありません: ユーザーのデータフォルダーがわからず、"
                           "プログラムのフォルダー %1 には置けません")
                .arg(QDir::toNativeSeparators(programFolder)));
    case StorePlace::UserData:
        break;
    }
    const QString why = MakePrivateFolder(places.userDataFolder);
    if (!why.isEmpty()) {
        return StoreLocation::none(
            QStringLiteral("データベースファイルを置ける場所がありません。データフォルダー %1 を使えません: %2")
                .arg(QDir::toNativeSeparators(places.userDataFolder), why));
    }
    return StoreLocation(places.userDataFolder);
}

QString UserDataFolder() {
#ifdef Q_OS_WIN
    // Roaming, as the records are the user's own work, not a cache of this computer.
    const QString data = RoamingAppDataFolder();
#else
    // The windowed program's AppDataLocation, named here so that trenvik-cli, which sets no
    // application name, finds the same folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    return data.isEmpty() ? data : data + QStringLiteral("/VELDRA_Trenvik");
}

} // namespace trenvik
