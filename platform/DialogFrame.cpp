/*
 * Sets up a dialog's frame, position and stacking before it is seen.
 */
#include "platform/DialogFrame.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace trenvik {

void SetFixedDialogFrame(QWidget* window) {
    // Changing the flags hides a window already shown, so this belongs before showing.
    window->setWindowFlags(FixedDialogFrameFlags);
    window->setFixedSize(window->size());
}

void CentreOnScreen(QWidget* window) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->move(frame.topLeft());
}

void KeepAboveWindowsKeptOnTop(QWidget* dialog) {
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool onTop = std::any_of(windows.begin(), windows.end(), [dialog](const QWidget* w) {
        // The dialog itself is left out, or its own flag from an earlier showing would keep it on
        // top.
        return w != dialog && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

} // namespace trenvik
