#pragma once

#include <QString>

// Says text to the user who started the program: on standard output (or standard error for a
// refusal) where there is one. A Windows program of the GUI kind has none of its own: it writes to
// the console of the one that started it, or, started from the desktop, shows a message box.
void TellUser(const QString& text, bool refusal);
