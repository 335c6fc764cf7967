#include "cli/Arguments.h"

#include "cli/ExitStatus.h"
#include "core/StoreLocation.h"

#include <QFileInfo>

namespace trenvik::cli {

QString ProgramFolder() {
    // The folder trenvik-cli was started from, as the windowed program takes its own: without a
    // QCoreApplication, from the link the system keeps to the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

std::filesystem::path ProgramStore(bool makesStore) {
    // A command that only reads looks where the store would be, making nothing.
    if (!makesStore) {
        switch (PlaceOfStore(ProgramFolder(), UserDataFolder())) {
        case StorePlace::BesideProgram:
            return StoreLocation(ProgramFolder()).store();
        case StorePlace::UserData:
            return StoreLocation(UserDataFolder()).store();
        case StorePlace::Nowhere:
            break; // as below, which says why
        }
    }
    const StoreLocation location = LocateStore(ProgramFolder(), UserDataFolder());
    if (!location.found()) {
        throw CliError(ExitStatus::StoreFailure, location.reason());
    }
    return location.store();
}

} // namespace trenvik::cli
