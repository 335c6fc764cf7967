#include "WorkProgress.h"

#include "AppMessage.h"
#include "DialogFrame.h"
#include "EnterPressesButton.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trenvik {
namespace {

// Often enough for the windows to look alive, seldom enough not to slow the work.
constexpr qint64 EventsEveryMs = 40;
// report() may come millions of times a second, so the clock is read about once a
// millisecond; few enough calls between looks that a sudden slower pace of work is
// noticed within a fraction of a second.
constexpr int MostCallsBetweenLooks = 64;
constexpr int BarSteps = 1000;

} // namespace

// A small modal window with the work's label and a bar; its キャンセル button, Esc and its
// close box cancel where the work may be cancelled, and nothing closes it where it may not.
class WorkProgressDialog final : public QDialog {
public:
    WorkProgressDialog(QWidget* parent, const QString& label, WorkProgress::Cancelling cancelling, bool& cancelled)
        : QDialog(parent), m_cancelling(cancelling), m_cancelled(cancelled) {
        setObjectName(QStringLiteral("Form_Progress"));
        setWindowTitle(ApplicationTitle);
        setWindowModality(Qt::ApplicationModal);
        const Qt::WindowFlags frame = FixedDialogFrameFlags;
        setWindowFlags(cancelling == WorkProgress::CanCancel ? frame : frame & ~Qt::WindowCloseButtonHint);
        KeepAboveWindowsKeptOnTop(this);

        auto* layout = new QVBoxLayout(this);
        auto* text = new QLabel(label, this);
        text->setObjectName(QStringLiteral("Label_Work"));
        layout->addWidget(text);
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("ProgressBar_Work"));
        m_bar->setRange(0, BarSteps);
        m_bar->setTextVisible(false);
        m_bar->setMinimumWidth(320);
        layout->addWidget(m_bar);
        if (cancelling == WorkProgress::CanCancel) {
            auto* buttons = new QHBoxLayout;
            buttons->addStretch();
            m_cancel = new QPushButton(QStringLiteral("キャンセル"), this);
            m_cancel->setObjectName(QStringLiteral("Button_Cancel"));
            connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
            buttons->addWidget(m_cancel);
            layout->addLayout(buttons);
            LetEnterPressFocusedButtons(this);
        }
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    void setDone(double done) { m_bar->setValue(static_cast<int>(std::clamp(done, 0.0, 1.0) * BarSteps)); }

    // Esc, the close box and キャンセル all come here. The window stays until the work,
    // told by report(), stops and lets it go.
    void reject() override {
        if (m_cancelling == WorkProgress::CanCancel) {
            m_cancelled = true;
        }
    }

protected:
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        CentreOnScreen(this);
        if (m_cancel) {
            m_cancel->setFocus();
        }
    }

private:
    WorkProgress::Cancelling m_cancelling;
    bool& m_cancelled;
    QProgressBar* m_bar;
    QPushButton* m_cancel = nullptr;
};

WorkProgress::WorkProgress(QWidget* parent, const QString& label, Cancelling cancelling,
                           std::chrono::milliseconds showAfter)
    : m_parent(parent), m_label(label), m_cancelling(cancelling), m_showAfter(showAfter), m_lastEvents(-EventsEveryMs) {
    m_clock.start();
}

// Input held back while the work ran waits for the event loop to wake; as on Windows, it
// is taken as soon as the work is over rather than with the next event that comes.
WorkProgress::~WorkProgress() {
    if (auto* dispatcher = QCoreApplication::eventDispatcher()) {
        dispatcher->wakeUp();
    }
}

void WorkProgress::lookAtClock(double done) {
    const qint64 now = m_clock.elapsed();
    const qint64 since = now - m_lastLook;
    if (since == 0) {
        m_callsBetweenLooks = std::min(m_callsBetweenLooks * 2, MostCallsBetweenLooks);
    } else if (since > 1) {
        m_callsBetweenLooks = static_cast<int>(std::max<qint64>(m_callsBetweenLooks / since, 1));
    }
    m_callsUntilLook = m_callsBetweenLooks;
    m_lastLook = now;
    if (m_cancelled || now - m_lastEvents < EventsEveryMs) {
        return;
    }
    m_lastEvents = now;
    if (!m_dialog && now >= m_showAfter.count()) {
        m_dialog = std::make_unique<WorkProgressDialog>(m_parent, m_label, m_cancelling, m_cancelled);
        m_dialog->show();
    }
    if (m_dialog) {
        m_dialog->setDone(done);
    }
    // Until the modal window is up, a click or key meant for a window whose work is running
    // waits for the work to end; once it is up, Qt lets only that window take input.
    QApplication::processEvents(m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace trenvik
