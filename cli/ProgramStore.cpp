#include "cli/Arguments.h"

#include "cli/ExitStatus.h"
#include "core/StoreLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace trenvik::cli {

QString ProgramFolder() {
    // The folder trenvik-cli was started from, as the windowed program takes its own: without a
    // QCoreApplication, from what the system knows of the running executable.
#ifdef Q_OS_WIN
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2); // cut off: a long path
    }
    return QFileInfo(QDir::fromNativeSeparators(QString::fromStdWString(path))).absolutePath();
#else
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
#endif
}

namespace {

// Without HOME the system would name a data folder at the root of the file system; a store is
// never looked for, or made, there. Windows finds the folder without it.
bool WithoutHome() {
#ifdef _WIN32
    return false;
#else
    return qEnvironmentVariableIsEmpty("HOME");
#endif
}

} // namespace

std::filesystem::path ProgramStore(bool makesStore) {
    const bool withoutHome = WithoutHome();
    const QString userData = withoutHome ? QString() : UserDataFolder();
    // A command that only reads looks where the store would be, making nothing.
    if (!makesStore) {
        switch (PlaceOfStore(ProgramFolder(), userData)) {
        case StorePlace::BesideProgram:
            return StoreLocation(ProgramFolder()).store();
        case StorePlace::UserData:
            return StoreLocation(userData).store();
        case StorePlace::Nowhere:
            break; // as below, which says why
        }
    }
    const StoreLocation location = LocateStore(ProgramFolder(), userData);
    if (!location.found() && withoutHome) {
        throw CliError(ExitStatus::StoreFailure,
                       QStringLiteral("環境変数 HOME が設定されていないため、データベースファイルのフォルダーを"
                                      "決められません。HOME を設定するか、データベースファイルを指定してください"));
    }
    if (!location.found()) {
        throw CliError(ExitStatus::StoreFailure, location.reason());
    }
    return location.store();
}

} // namespace trenvik::cli
