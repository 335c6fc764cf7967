#include "DialogFrame.h"

#include <QScreen>
#include <QWidget>

namespace trenvik {

void SetFixedDialogFrame(QWidget* window) {
    window->setWindowFlags(FixedDialogFrameFlags);
    window->setFixedSize(window->size());
}

void CentreOnScreen(QWidget* window) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(window->screen()->availableGeometry().center());
    window->move(frame.topLeft());
}

} // namespace trenvik
