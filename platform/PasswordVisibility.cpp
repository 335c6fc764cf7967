#include "platform/PasswordVisibility.h"

#include "platform/PasswordBoxAccessibility.h"
#include "platform/PasswordBoxCopy.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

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

QToolButton* AddPasswordVisibilityToggle(QLineEdit* edit) {
    const QString show = QStringLiteral("パスワードを表示");
    // First, so that its filter sees the box's events after every other one.
    KeepPasswordFromAssistiveTools(edit);
    edit->setEchoMode(QLineEdit::Password);
    KeepPasswordCopiesSecret(edit);
    const QColor colour = edit->palette().color(QPalette::Text);

    auto* toggle = new QToolButton(edit);
    toggle->setObjectName(QStringLiteral("Button_ShowPassword"));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    toggle->setIcon(EyeIcon(colour, false));
    toggle->setToolTip(show);
    toggle->setAccessibleName(show);
    // Tab reaches it; a click leaves the caret in the box.
    toggle->setFocusPolicy(Qt::TabFocus);
    toggle->setCursor(Qt::ArrowCursor);

    // Inside the box's frame at its right end; the text stops short of it.
    const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
    auto* layout = new QHBoxLayout(edit);
    layout->setContentsMargins(frame, frame, frame, frame);
    layout->addStretch();
    layout->addWidget(toggle);
    edit->setTextMargins(0, 0, toggle->sizeHint().width(), 0);
    QWidget::setTabOrder(edit, toggle);

    QObject::connect(toggle, &QToolButton::toggled, edit, [edit, toggle, colour, show](bool shown) {
        edit->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
        toggle->setIcon(EyeIcon(colour, shown));
        toggle->setToolTip(shown ? QStringLiteral("パスワードを隠す") : show);
    });
    return toggle;
}

} // namespace trenvik
