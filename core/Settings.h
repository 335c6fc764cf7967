#pragma once

#include <QString>

namespace trenvik {

enum class StorePlace;

// What the user may set, in an INI file of the program's own (never the registry).
struct Settings {
    // After the program's own last copy, the clipboard is cleared; 0 = never.
    int clipboardClearSeconds = 30;
    // With no keyboard or mouse input for this long, the windows with records lock; 0 = never.
    int lockAfterIdleSeconds = 600;
    // A record whose expiry date falls within this many days counts as expiring.
    int expiryWarningDays = 30;
};

// Beside the program for a portable copy that keeps its store there, else the user's own
// config folder.
QString SettingsFile(StorePlace place, const QString& programFolder);

// Missing, unreadable or out-of-range values are the defaults; a missing file is no error.
Settings ReadSettings(const QString& file);

// The settings both programs read once at start; the defaults until then.
const Settings& ProgramSettings();
void SetProgramSettings(const Settings& settings);

} // namespace trenvik
