#include "cli/Arguments.h"

#include "cli/ExitStatus.h"
#include "core/StoreLocation.h"

#include <QDir>
#include <QFileInfo>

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

std::filesystem::path ProgramStore() {
    const StoreLocation location = LocateStore(ProgramFolder(), UserDataFolder());
    if (!location.found()) {
        throw CliError(ExitStatus::StoreFailure, location.reason());
    }
    return location.store();
}

} // namespace trenvik::cli
