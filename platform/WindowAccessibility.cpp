#include "platform/WindowAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QWidget>

namespace trenvik {
namespace {

QAccessibleInterface* FormAsWindow(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    const QMetaObject* type = object->metaObject();
    // Only for the class the object really is, so that Qt's own classes keep their roles.
    if (className != QLatin1String(type->className()) || type->superClass() != &QWidget::staticMetaObject ||
        !widget->isWindow() || qobject_cast<QDialog*>(widget) != nullptr) {
        return nullptr;
    }
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void ExposeFormsAsWindows() {
    QAccessible::installFactory(FormAsWindow);
}

} // namespace trenvik
