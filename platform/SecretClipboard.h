#pragma once

class QString;

namespace trenvik {

// Puts text that holds passwords on the clipboard, marked as a secret for the clipboard
// managers that keep a history: the KDE hint that Klipper, GNOME's and most others honour, and
// on Windows the formats that keep it out of the clipboard history and its cloud sync. The
// clipboard is cleared ClipboardClearSeconds after the copy and when the application ends, if it
// still holds the last text put there so; a copy made since, by this program or another, is left
// alone.
void CopySecretText(const QString& text);

// Clears the clipboard now on the same terms, as when the windows lock.
void ClearSecretCopy();

} // namespace trenvik
