#include "core/StoreFolderWindows.h"

#include "store/WindowsReason.h"

#include <QDir>
#include <QFileInfo>

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace trenvik {

namespace {

std::wstring Native(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

QString Reason(DWORD error) {
    return QString::fromStdString(WindowsReason(error));
}

} // namespace

bool Writable(const QString& folder) {
    const QString probe =
        QDir(folder).filePath(QStringLiteral(".trenvik-%1-%2.tmp").arg(GetCurrentProcessId()).arg(GetTickCount64()));
    const HANDLE file =
        CreateFileW(Native(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

QString MakePrivateFolder(const QString& folder) {
    const int made = SHCreateDirectoryExW(nullptr, Native(folder).c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS) {
        return Reason(static_cast<DWORD>(made));
    }
    if (!QFileInfo(folder).isDir()) {
        return Reason(ERROR_DIRECTORY);
    }
    return Writable(folder) ? QString() : Reason(ERROR_ACCESS_DENIED);
}

QString RoamingAppDataFolder() {
    // The variable first, as the README names the folder and as a user may point it elsewhere.
    const QString variable = qEnvironmentVariable("APPDATA");
    if (!variable.isEmpty() && QDir::isAbsolutePath(variable)) {
        return QDir::fromNativeSeparators(variable);
    }
    PWSTR known = nullptr;
    QString folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known))) {
        folder = QDir::fromNativeSeparators(QString::fromWCharArray(known));
    }
    CoTaskMemFree(known);
    return folder;
}

} // namespace trenvik
