#include "platform/FlatButton.h"

#include <QPushButton>

namespace trenvik {

void SetFlatButtonLook(QPushButton* button) {
    const QPalette palette = button->palette();
    const QString frame = palette.color(QPalette::ButtonText).name();
    const QString light = palette.color(QPalette::Window).lighter(110).name();
    const QString dark = palette.color(QPalette::Window).darker(115).name();
    button->setFlat(true);
    // Later rules win: the mouse's frame over the focus mark, the press over both. The style's
    // own focus mark is left out, so that the dotted frame alone shows the focus.
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid transparent; border-radius: 3px;"
                                         " background: transparent; color: %1; outline: none; }"
                                         "QPushButton:focus { border: 1px dotted %1; }"
                                         "QPushButton:hover { border: 1px solid %1; background: %2; }"
                                         "QPushButton:pressed { border: 1px solid %1; background: %3; }")
                              .arg(frame, light, dark));
}

} // namespace trenvik
