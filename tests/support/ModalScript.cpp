/*
 * Drives modal dialogs from inside their own event loops: a poll every 5 ms hands the active modal
 * to the front step of a queue. A step must be queued with then() before its dialog is polled, or
 * the dialog is rejected as unexpected. Two lists of modals keep a dialog from getting another
 * step while one still runs on it or after it was left up.
 */
#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

ModalScript::ModalScript() {
    schedulePoll();
}

// A timer does not fire again while its own slot runs, so each poll arms a new
// one: a step that opens a nested modal is then still polled inside it.
void ModalScript::schedulePoll() {
    QTimer::singleShot(5, m_alive.get(), [this] { poll(); });
}

ModalScript::~ModalScript() {
    // Destroying the context object cancels the pending timer, whose lambda holds this.
    m_alive.reset();
    EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " expected dialog(s) never appeared";
    EXPECT_TRUE(m_unexpected.isEmpty()) << "unexpected dialogs: " << m_unexpected.join(" | ").toStdString();
}

ModalScript& ModalScript::then(Step step) {
    m_steps.push_back(std::move(step));
    return *this;
}

void ModalScript::poll() {
    schedulePoll();
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || m_running.contains(modal) || m_leftUp.contains(modal)) {
        return;
    }
    if (m_steps.empty()) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        m_unexpected << (box ? box->text() : modal->windowTitle());
        QMetaObject::invokeMethod(modal, "reject", Qt::QueuedConnection);
        return;
    }
    // Taken off the queue before it runs, so a nested dialog polled meanwhile gets the next step.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    // A step may open a nested modal; the timer keeps running inside it.
    m_running.append(modal);
    step(modal);
    m_running.removeAll(modal);
}

void TypeInto(QWidget* root, const std::string& objectName, const QString& text) {
    auto* edit = root->findChild<QLineEdit*>(QString::fromStdString(objectName));
    ASSERT_NE(edit, nullptr) << objectName;
    edit->setFocus();
    edit->selectAll();
    // Unlike setText, del and insert count as edits and emit textEdited.
    edit->del();
    if (!text.isEmpty()) {
        edit->insert(text);
    }
}

void ClickButton(QWidget* root, const std::string& objectName) {
    auto* button = root->findChild<QAbstractButton*>(QString::fromStdString(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    QTest::mouseClick(button, Qt::LeftButton);
}

ModalScript::Step ModalScript::typePassword(const QString& password, const QString& confirmation) {
    return [password, confirmation](QWidget* prompt) {
        TypeInto(prompt, "Edit_Password", password);
        if (prompt->findChild<QLineEdit*>(QStringLiteral("Edit_Confirm"))) {
            // Null repeats the password, while an empty but non-null confirmation leaves the box
            // empty.
            TypeInto(prompt, "Edit_Confirm", confirmation.isNull() ? password : confirmation);
        }
        ClickButton(prompt, "Button_OK");
    };
}

ModalScript::Step ModalScript::typePasswordKeepingText(const QString& confirmation) {
    return [confirmation](QWidget* prompt) {
        TypeInto(prompt, "Edit_Confirm", confirmation);
        ClickButton(prompt, "Button_OK");
    };
}

ModalScript::Step ModalScript::cancel() {
    return [](QWidget* modal) { QMetaObject::invokeMethod(modal, "reject", Qt::DirectConnection); };
}

ModalScript::Step ModalScript::leaveUp(Step step) {
    return [this, step = std::move(step)](QWidget* modal) {
        // Listed before the step runs and never removed; the QPointer turns null once the dialog
        // is destroyed.
        m_leftUp.append(modal);
        if (step) {
            step(modal);
        }
    };
}

ModalScript::Step ModalScript::answer(QMessageBox::StandardButton button) {
    return [this, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A failed assertion only leaves this step: the modal stays up, and the next poll gives it
        // the following step or rejects it.
        ASSERT_NE(box, nullptr) << "expected a message box, got " << modal->windowTitle().toStdString();
        m_messages << box->text();
        QAbstractButton* b = box->button(button);
        ASSERT_NE(b, nullptr);
        b->click();
    };
}
