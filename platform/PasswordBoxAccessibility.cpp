#include "platform/PasswordBoxAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QTimer>

namespace trenvik {

namespace {

bool MayChangeText(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: // X11 pastes the selection with the middle button
        return true;
    default:
        return false;
    }
}

} // namespace

// Knows when a masked box is being changed. Meanwhile the box's accessible interface says it
// is not valid, and every platform bridge (AT-SPI, UI Automation, macOS) drops an event whose
// interface is not valid: that is what silences the events Qt's line edit makes with the real
// text. Once the change is over, the guard tells it again in mask characters.
class PasswordBoxGuard : public QObject {
public:
    explicit PasswordBoxGuard(QLineEdit* box) : QObject(box), m_box(box) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &PasswordBoxGuard::noteChange);
    }

    bool quiet() const { return m_depth > 0; }
    bool masked() const { return m_box->echoMode() != QLineEdit::Normal; }
    QString maskOf(qsizetype length) const {
        return QString(length, QChar(m_box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m_box)));
    }

    void begin() {
        if (m_depth++ == 0) {
            m_lengthBefore = m_box->text().size();
            m_replacing = m_box->hasSelectedText();
            m_changed = false;
        }
    }

    void end() {
        if (--m_depth == 0 && m_changed) {
            tellMaskedChange();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The type first: a box being destroyed is no line edit any more.
        if (watched != m_box || !MayChangeText(event->type()) || !masked()) {
            return false;
        }
        // The box handles the event here, inside the quiet time; true keeps Qt from handing it over
        // again. The event's own acceptance still decides whether a key goes on to the parent.
        const QPointer<PasswordBoxGuard> alive(this);
        begin();
        static_cast<QObject*>(m_box)->event(event);
        if (alive) {
            end();
        }
        return true;
    }

private:
    void noteChange() {
        if (quiet()) {
            m_changed = true;
        }
    }

    // Told as what a sighted user sees: so many mask characters added or taken away, or, where a
    // selection was typed over, the whole mask replaced.
    void tellMaskedChange() {
        const qsizetype length = m_box->text().size();
        const int cursor = m_box->cursorPosition();
        if (!masked()) {
            return;
        }
        if (length > m_lengthBefore && !m_replacing) {
            const qsizetype added = length - m_lengthBefore;
            QAccessibleTextInsertEvent event(m_box, static_cast<int>(cursor - added), maskOf(added));
            event.setCursorPosition(cursor);
            QAccessible::updateAccessibility(&event);
        } else if (length < m_lengthBefore && !m_replacing) {
            QAccessibleTextRemoveEvent event(m_box, cursor, maskOf(m_lengthBefore - length));
            event.setCursorPosition(cursor);
            QAccessible::updateAccessibility(&event);
        } else {
            QAccessibleTextUpdateEvent event(m_box, 0, maskOf(m_lengthBefore), maskOf(length));
            event.setCursorPosition(cursor);
            QAccessible::updateAccessibility(&event);
        }
    }

    QLineEdit* m_box;
    int m_depth = 0;
    qsizetype m_lengthBefore = 0;
    bool m_replacing = false;
    bool m_changed = false;
};

namespace {

PasswordBoxGuard* GuardOf(QObject* box) {
    if (box == nullptr) {
        return nullptr;
    }
    for (QObject* child : box->children()) {
        if (auto* guard = dynamic_cast<PasswordBoxGuard*>(child)) {
            return guard;
        }
    }
    return nullptr;
}

// Reads as Qt's line edit does, but with the text in mask characters while the box is masked.
class PasswordBoxInterface : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface {
public:
    PasswordBoxInterface(QLineEdit* box, PasswordBoxGuard* guard)
        : QAccessibleWidget(box, QAccessible::EditableText), m_guard(guard) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && m_guard && !m_guard->quiet(); }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? readable() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = box()->isReadOnly();
        state.editable = !box()->isReadOnly();
        state.selectableText = true;
        state.passwordEdit = masked();
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // Text
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = *start + box()->selectionLength();
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { box()->setSelection(start, end - start); }
    void removeSelection(int) override { box()->deselect(); }
    void setSelection(int, int start, int end) override { box()->setSelection(start, end - start); }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return start > end ? QString() : readable().mid(start, end - start);
    }
    // A masked text has no words or lines to tell: the whole of it is one piece.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (!masked()) {
            return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
        }
        return maskedPiece(offset, boundary, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (!masked()) {
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
        }
        return boundary == QAccessible::CharBoundary ? maskedPiece(offset - 1, boundary, start, end)
                                                     : maskedPiece(-1, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
        if (!masked()) {
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
        }
        return boundary == QAccessible::CharBoundary ? maskedPiece(offset + 1, boundary, start, end)
                                                     : maskedPiece(-1, boundary, start, end);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QRect characterRect(int offset) const override {
        // Measured on what the box draws, which is the mask while masked.
        const QString drawn = box()->displayText();
        const QFontMetrics metrics(box()->font());
        const QRect inside = box()->contentsRect().marginsRemoved(box()->textMargins());
        const QRect local(inside.x() + metrics.horizontalAdvance(drawn.left(offset)), inside.y(),
                          metrics.horizontalAdvance(drawn.mid(offset, 1)), inside.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override { box()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return QString();
    }

    // Editable text
    void deleteText(int start, int end) override {
        const QuietPasswordChange quiet(box());
        box()->setSelection(start, end - start);
        box()->del();
    }
    void insertText(int offset, const QString& text) override {
        const QuietPasswordChange quiet(box());
        box()->setCursorPosition(offset);
        box()->insert(text);
    }
    void replaceText(int start, int end, const QString& text) override {
        const QuietPasswordChange quiet(box());
        box()->setSelection(start, end - start);
        box()->insert(text);
    }

private:
    QLineEdit* box() const { return static_cast<QLineEdit*>(object()); }
    bool masked() const { return box()->echoMode() != QLineEdit::Normal; }
    // One mask character at offset, or the whole mask; nothing where there is none.
    QString maskedPiece(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const {
        const int count = characterCount();
        if (boundary != QAccessible::CharBoundary) {
            *start = offset < 0 ? -1 : 0;
            *end = offset < 0 ? -1 : count;
        } else if (offset < 0 || offset >= count) {
            *start = *end = -1;
        } else {
            *start = offset;
            *end = offset + 1;
        }
        return *start < 0 ? QString() : m_guard->maskOf(*end - *start);
    }
    QString readable() const { return masked() ? m_guard->maskOf(box()->text().size()) : box()->text(); }

    QPointer<PasswordBoxGuard> m_guard;
};

QAccessibleInterface* PasswordBoxAccessible(const QString&, QObject* object) {
    auto* box = qobject_cast<QLineEdit*>(object);
    PasswordBoxGuard* guard = GuardOf(box);
    return guard == nullptr ? nullptr : new PasswordBoxInterface(box, guard);
}

} // namespace

void KeepPasswordFromAssistiveTools(QLineEdit* box) {
    // The last factory installed is asked first, so this one comes before Qt's own.
    static const bool installed = (QAccessible::installFactory(PasswordBoxAccessible), true);
    (void)installed;
    new PasswordBoxGuard(box);
    // An interface Qt made before the guard came would go on telling the text.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(box);
    if (existing != nullptr && dynamic_cast<PasswordBoxInterface*>(existing) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

QuietPasswordChange::QuietPasswordChange(QLineEdit* box) : m_guard(GuardOf(box)) {
    if (m_guard != nullptr && m_guard->masked()) {
        m_guard->begin();
    } else {
        m_guard = nullptr;
    }
}

QuietPasswordChange::~QuietPasswordChange() {
    if (m_guard != nullptr) {
        m_guard->end();
    }
}

} // namespace trenvik
