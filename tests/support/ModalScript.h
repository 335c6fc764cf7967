#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>
#include <string>

// Answers the modal dialogs a test provokes, one step per dialog shown, in
// order. A modal that no step expects is rejected and recorded, so a test
// fails instead of hanging.
class ModalScript {
public:
    using Step = std::function<void(QWidget* modal)>;

    ModalScript();
    ~ModalScript();

    ModalScript& then(Step step);

    // Common steps.
    static Step typePassword(const QString& password, const QString& confirmation = {});
    static Step typePasswordKeepingText(const QString& confirmation);
    static Step cancel();
    // Records the message box's text, then presses the button.
    Step answer(QMessageBox::StandardButton button = QMessageBox::Ok);
    // Runs step, then leaves the dialog to the program however long it stays up, as a
    // progress window does while the work goes on.
    Step leaveUp(Step step = {});

    bool done() const { return m_steps.empty(); }
    // Every message box text seen by answer(), in order.
    const QStringList& messages() const { return m_messages; }
    const QStringList& unexpected() const { return m_unexpected; }

private:
    void schedulePoll();
    void poll();

    std::unique_ptr<QObject> m_alive = std::make_unique<QObject>();
    std::deque<Step> m_steps;
    QList<QPointer<QWidget>> m_running;
    QList<QPointer<QWidget>> m_leftUp;
    QStringList m_messages;
    QStringList m_unexpected;
};

// Sets a line edit's text as typing would, firing its change signals.
void TypeInto(QWidget* root, const std::string& objectName, const QString& text);
void ClickButton(QWidget* root, const std::string& objectName);
