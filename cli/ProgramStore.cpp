#include "cli/Arguments.h"

#include "cli/ExitStatus.h"
#include "core/StoreLocation.h"

#include <QFileInfo>
#include <QtGlobal>

namespace trenvik::cli {

QString ProgramFolder() {
    // The folder trenvik-cli was started from, as the windowed program takes its own: without a
    // QCoreApplication, from the link the system keeps to the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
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

std::filesystem::path ProgramStore() {
    const bool withoutHome = WithoutHome();
    const StoreLocation location = LocateStore(ProgramFolder(), withoutHome ? QString() : UserDataFolder());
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
