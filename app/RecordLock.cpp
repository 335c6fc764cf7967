#include "app/RecordLock.h"

#include "core/Settings.h"
#include "platform/AppMessage.h"
#include "platform/DesktopLockWatch.h"
#include "platform/IdleWatch.h"
#include "platform/PasswordPrompt.h"
#include "platform/SecretClipboard.h"
#include "platform/WorkProgress.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <string_view>

using namespace trenvik;

namespace {

// Takes as long whichever byte differs.
bool SamePassword(std::string_view typed, std::string_view password) {
    if (typed.size() != password.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        difference |= static_cast<unsigned char>(typed[i] ^ password[i]);
    }
    return difference == 0;
}

bool WaitsForAnswer(const QWidget* window) {
    return qobject_cast<const QDialog*>(window) != nullptr && window->isModal();
}

// Hiding a window hides the dialogs it owns, and a dialog hidden stops waiting: the ones
// waiting, and the windows that own them, are only covered.
bool MustStayUp(const QWidget* window, const QWidgetList& windows) {
    return std::any_of(windows.begin(), windows.end(), [window](const QWidget* other) {
        if (!other->isVisible() || !WaitsForAnswer(other)) {
            return false;
        }
        for (const QWidget* owner = other; owner != nullptr; owner = owner->parentWidget()) {
            if (owner == window) {
                return true;
            }
        }
        return false;
    });
}

} // namespace

RecordLock::RecordLock(QWidget* list, const OpenStore& store)
    : QObject(list), m_list(list), m_store(store), m_openLevel(QThread::currentThread()->loopLevel()) {
    auto* idle = new IdleWatch(ProgramSettings().lockAfterIdleSeconds, this);
    connect(idle, &IdleWatch::idle, this, &RecordLock::lock);
    auto* desktop = new DesktopLockWatch(this);
    connect(desktop, &DesktopLockWatch::locked, this, &RecordLock::lock);
}

void RecordLock::lock() {
    if (m_locked || !m_list) {
        return;
    }
    if (WorkProgress::anyRunning()) {
        QTimer::singleShot(std::chrono::seconds(1), this, &RecordLock::lock);
        return;
    }
    m_locked = true;
    ClearSecretCopy();
    hideWindows();
    unlockOrClose();
}

void RecordLock::unlockOrClose() {
    if (askPassword()) {
        showWindows();
        m_locked = false;
        return;
    }
    // The dialogs end first, so that the list window is not closed under one of them.
    for (const Hidden& hidden : m_hidden) {
        if (auto* dialog = qobject_cast<QDialog*>(hidden.window.data()); dialog && WaitsForAnswer(dialog)) {
            dialog->reject();
        }
    }
    QTimer::singleShot(0, this, &RecordLock::closeListOnceDialogsAreGone);
}

void RecordLock::hideWindows() {
    m_active = QApplication::activeWindow();
    m_focus = QApplication::focusWidget();
    m_hidden.clear();
    const QWidgetList windows = QApplication::topLevelWidgets();
    QList<QWidget*> covered;
    for (QWidget* window : windows) {
        if (window->isVisible() && MustStayUp(window, windows)) {
            covered.append(window);
        }
    }
    for (QWidget* window : windows) {
        if (!window->isVisible()) {
            continue;
        }
        Hidden hidden{window, {}};
        if (covered.contains(window)) {
            for (QWidget* part : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (part->isVisible() && !part->isWindow()) {
                    hidden.coveredParts.append(part);
                    part->hide();
                }
            }
            window->setWindowOpacity(0.0);
        } else {
            window->hide();
            // A menu or a tooltip is not brought back; the user opens it again.
            if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) {
                continue;
            }
        }
        m_hidden.append(hidden);
    }
}

void RecordLock::showWindows() {
    for (const Hidden& hidden : m_hidden) {
        if (!hidden.window) {
            continue;
        }
        for (const QPointer<QWidget>& part : hidden.coveredParts) {
            if (part) {
                part->show();
            }
        }
        hidden.window->setWindowOpacity(1.0);
        hidden.window->show();
    }
    m_hidden.clear();
    if (m_active) {
        m_active->activateWindow();
    }
    if (m_focus) {
        m_focus->setFocus();
    }
}

// Until the right password, or キャンセル.
bool RecordLock::askPassword() {
    const QString store = QDir::toNativeSeparators(QString::fromStdU16String(m_store.path().u16string()));
    const QString caption = QStringLiteral("Trenvik - ロック中 (%1)").arg(QDir(store).dirName());
    const QString prompt = QStringLiteral("%1 はロックされています。パスワードを入力してください").arg(store);
    for (;;) {
        const auto typed = PasswordPrompt::ask(nullptr, caption, prompt);
        if (!typed) {
            return false;
        }
        if (SamePassword(*typed, m_store.password())) {
            return true;
        }
        ShowMessage(nullptr, QStringLiteral("パスワードが違います"));
    }
}

// Closed as 終了 closes it, with its question about unsaved changes; kept open there, it stays
// locked and asks again.
void RecordLock::closeListOnceDialogsAreGone() {
    // Every dialog's own loop has ended once the loops running are those there were when the list
    // window opened.
    if (QThread::currentThread()->loopLevel() > m_openLevel) {
        QTimer::singleShot(0, this, &RecordLock::closeListOnceDialogsAreGone);
        return;
    }
    if (m_list && !m_list->close()) {
        m_hidden.removeIf([](const Hidden& hidden) { return !hidden.window; });
        unlockOrClose();
    }
}
