#include "cli/Arguments.h"

#include "cli/ExitStatus.h"
#include "core/StoreLocation.h"

#include <QFileInfo>

namespace trenvik::cli {

std::filesystem::path ProgramStore() {
    // The folder trenvik-cli was started from, as the windowed program takes its own: without a
    // QCoreApplication, from the link the system keeps to the running executable.
    const QString folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    const StoreLocation location = LocateStore(folder, UserDataFolder());
    if (!location.found()) {
        throw CliError(ExitStatus::StoreFailure, location.reason());
    }
    return location.store();
}

} // namespace trenvik::cli
