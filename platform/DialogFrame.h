#pragma once

#include <QtCore/qnamespace.h>

class QWidget;

namespace trenvik {

// A dialog frame with only the close box in its title bar, not to be resized.
inline constexpr Qt::WindowFlags FixedDialogFrameFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Gives a window that frame and fixes it at its designed size.
void SetFixedDialogFrame(QWidget* window);

// Places a window, sized for showing, in the middle of its screen's free area; called
// from its showEvent, before the window system maps it.
void CentreOnScreen(QWidget* window);

// A window kept on top (the search window) would otherwise cover a modal dialog, and with
// it the only way on: as on Windows, the dialog then goes above it. Called before showing.
void KeepAboveWindowsKeptOnTop(QWidget* dialog);

} // namespace trenvik
