#include "PasswordVisibility.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace trenvik {
namespace {

// Drawn rather than shipped, so it needs no image plugin and scales with the box.
QIcon EyeIcon(const QColor& colour, bool crossed) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 2.5));
    QPainterPath lid;
    lid.moveTo(3, 16);
    lid.quadTo(16, 3, 29, 16);
    lid.quadTo(16, 29, 3, 16);
    painter.drawPath(lid);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(16, 16), 4.5, 4.5);
    if (crossed) {
        painter.drawLine(6, 27, 26, 5);
    }
    return QIcon(pixmap);
}

} // namespace

QAction* AddPasswordVisibilityToggle(QLineEdit* edit) {
    edit->setEchoMode(QLineEdit::Password);
    const QColor colour = edit->palette().color(QPalette::Text);
    auto* toggle = edit->addAction(EyeIcon(colour, false), QLineEdit::TrailingPosition);
    toggle->setObjectName(QStringLiteral("Action_ShowPassword"));
    toggle->setCheckable(true);
    toggle->setToolTip(QStringLiteral("パスワードを表示"));
    QObject::connect(toggle, &QAction::toggled, edit, [edit, toggle, colour](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        toggle->setIcon(EyeIcon(colour, shown));
        toggle->setToolTip(shown ? QStringLiteral("パスワードを隠す") : QStringLiteral("パスワードを表示"));
    });
    return toggle;
}

} // namespace trenvik
