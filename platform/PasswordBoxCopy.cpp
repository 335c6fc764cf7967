/*
 * Catches copy and cut keys and context-menu requests before the box handles them, so that
 * selected text leaves through CopySecretText. KeepPasswordCopiesSecret gives the box a filter
 * that it owns as parent, so the two go together. Other events pass through unchanged.
 */
#include "platform/PasswordBoxCopy.h"

#include "platform/PasswordBoxAccessibility.h"
#include "platform/SecretClipboard.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

namespace trenvik {
namespace {

class PasswordCopyFilter : public QObject {
public:
    explicit PasswordCopyFilter(QLineEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && event->type() == QEvent::KeyPress) {
            return copyKey(static_cast<QKeyEvent*>(event));
        }
        if (watched == m_box && event->type() == QEvent::ContextMenu) {
            showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }

private:
    bool copyKey(const QKeyEvent* key) {
        const bool cut = key->matches(QKeySequence::Cut);
        if (!cut && !key->matches(QKeySequence::Copy)) {
            return false;
        }
        if (m_box->echoMode() == QLineEdit::Normal && m_box->hasSelectedText()) {
            CopySecretText(m_box->selectedText());
            if (cut && !m_box->isReadOnly()) {
                m_box->del();
            }
        }
        // Consumed even when nothing was copied, as with a masked box or no selection, so that the
        // box's own unmarked copy does not run.
        return true;
    }

    // Qt's menu copies unmarked; made while the box is masked, it leaves its copy and cut off.
    void showMenu(const QPoint& at) {
        const QLineEdit::EchoMode shown = m_box->echoMode();
        m_box->setEchoMode(QLineEdit::Password);
        const std::unique_ptr<QMenu> menu(m_box->createStandardContextMenu());
        // Restored before the menu opens, so that a shown box does not turn masked while the user
        // chooses.
        m_box->setEchoMode(shown);
        const QuietPasswordChange quiet(m_box); // its paste, delete and undo
        // Blocks until the menu closes, so quiet is still held while the chosen action runs.
        menu->exec(at);
    }

    QLineEdit* m_box;
};

} // namespace

void KeepPasswordCopiesSecret(QLineEdit* box) {
    box->installEventFilter(new PasswordCopyFilter(box));
}

} // namespace trenvik
