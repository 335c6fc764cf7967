#include "platform/EnterPressesButton.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QToolButton>

namespace trenvik {
namespace {

bool IsEnter(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Qt presses a focused push button on Enter only where it may become a dialog's default
// button, which would also press it for Enter typed in a text box.
class EnterPress final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(event))) {
            return false;
        }
        static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
};

} // namespace

void LetEnterPressFocusedButtons(QWidget* window) {
    auto* filter = new EnterPress(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)) {
            button->installEventFilter(filter);
        }
    }
}

} // namespace trenvik
