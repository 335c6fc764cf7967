#include "core/Settings.h"

#include "core/StoreLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace trenvik {

namespace {

// Beyond this a timer in milliseconds no longer fits an int.
constexpr int MaxSeconds = 2'000'000;
constexpr int MaxDays = 36'500;

int Number(const QSettings& ini, const char* key, int fallback, int max) {
    bool ok = false;
    const int value = ini.value(QString::fromLatin1(key)).toString().trimmed().toInt(&ok);
    return ok && value >= 0 && value <= max ? value : fallback;
}

Settings& Current() {
    static Settings settings;
    return settings;
}

} // namespace

QString SettingsFile(StorePlace place, const QString& programFolder) {
    const QString name = QStringLiteral("settings.ini");
    if (place == StorePlace::BesideProgram) {
        return QDir(programFolder).filePath(name);
    }
    // Named here rather than through the application's name, so that trenvik-cli, which sets
    // none, reads the same file.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : config + QStringLiteral("/VELDRA_Trenvik/") + name;
}

Settings ReadSettings(const QString& file) {
    Settings settings;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return settings;
    }
    const QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        return settings;
    }
    settings.clipboardClearSeconds = Number(ini, "ClipboardClearSeconds", settings.clipboardClearSeconds, MaxSeconds);
    settings.lockAfterIdleSeconds = Number(ini, "LockAfterIdleSeconds", settings.lockAfterIdleSeconds, MaxSeconds);
    settings.expiryWarningDays = Number(ini, "ExpiryWarningDays", settings.expiryWarningDays, MaxDays);
    return settings;
}

const Settings& ProgramSettings() {
    return Current();
}

void SetProgramSettings(const Settings& settings) {
    Current() = settings;
}

} // namespace trenvik
