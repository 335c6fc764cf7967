/*
 * Installs two accessibility factories that Qt calls when it needs an interface for an object. Qt
 * tries each class name from the object's own class up through its bases, and a null return leaves
 * the object to the next factory or name. One factory gives plain top-level forms the window role,
 * the other wraps message boxes.
 */
#include "platform/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMessageBox>
#include <QWidget>

namespace trenvik {
namespace {

QAccessibleInterface* FormAsWindow(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    // Only direct children of QWidget pass the superclass test; a form derived from another form
    // is left to Qt.
    const QMetaObject* type = object->metaObject();
    // Only for the class the object really is, so that Qt's own classes keep their roles.
    if (className != QLatin1String(type->className()) || type->superClass() != &QWidget::staticMetaObject ||
        !widget->isWindow() || qobject_cast<QDialog*>(widget) != nullptr) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

// Named by its title, read by its text and the line below it, as Qt tells a message box.
class MessageBoxByIcon final : public QAccessibleWidget {
public:
    // The role is settled here, once: a later change of icon does not alter it, while the texts
    // below are read afresh on each call.
    explicit MessageBoxByIcon(QMessageBox* box)
        : QAccessibleWidget(box, box->icon() == QMessageBox::Critical || box->icon() == QMessageBox::Warning
                                     ? QAccessible::AlertMessage
                                     : QAccessible::Dialog) {}

    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QMessageBox*>(widget());
        switch (t) {
        case QAccessible::Description:
            return box->informativeText().isEmpty() ? box->text()
                                                    : box->text() + QLatin1Char('\n') + box->informativeText();
        case QAccessible::Value:
            return box->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* MessageBoxAsItsIcon(const QString& className, QObject* object) {
    auto* box = qobject_cast<QMessageBox*>(object);
    // A class derived from QMessageBox is refused under its own name and taken when Qt asks again
    // with the base's name.
    if (box == nullptr || className != QLatin1String("QMessageBox")) {
        return nullptr;
    }
    return new MessageBoxByIcon(box);
}

} // namespace

void ExposeFormsAsWindows() {
    QAccessible::installFactory(FormAsWindow);
}

void ExposeMessageBoxesByTheirIcon() {
    QAccessible::installFactory(MessageBoxAsItsIcon);
}

} // namespace trenvik
