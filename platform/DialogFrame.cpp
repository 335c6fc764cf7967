#include "DialogFrame.h"

#include <QWidget>

namespace trenvik {

void SetFixedDialogFrame(QWidget* window) {
    window->setWindowFlags(FixedDialogFrameFlags);
    window->setFixedSize(window->size());
}

} // namespace trenvik
