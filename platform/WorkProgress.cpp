#include "platform/WorkProgress.h"

#include "platform/AppMessage.h"
#include "platform/DialogFrame.h"
#include "platform/EnterPressesButton.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace trenvik {
namespace {

// Often enough for the bar to look alive, seldom enough to cost nothing.
constexpr int LookEveryMs = 40;
constexpr int BarSteps = 1000;

// Why the event loop of run() ended: the work is over, or it runs again to take input or not.
enum LoopEnd { WorkOver = 1, LookAgain = 2 };

// A window's close request would start new work in the middle of this one (a list window's
// close asks to save): until the progress window shows and blocks the others, none is taken.
class HeldCloseRequests final : public QObject {
public:
    explicit HeldCloseRequests(std::function<bool()> holding) : m_holding(std::move(holding)) {
        qApp->installEventFilter(this);
    }
    ~HeldCloseRequests() override { qApp->removeEventFilter(this); }
    HeldCloseRequests(const HeldCloseRequests&) = delete;
    HeldCloseRequests& operator=(const HeldCloseRequests&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && m_holding()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_holding;
};

} // namespace

// A small modal window with the work's label and a bar; its キャンセル button, Esc and its
// close box cancel where the work may be cancelled, and nothing closes it where it may not.
class WorkProgressDialog final : public QDialog {
public:
    WorkProgressDialog(QWidget* parent, const QString& label, WorkProgress::Cancelling cancelling,
                       std::atomic<bool>& cancelled)
        : QDialog(parent), m_cancelling(cancelling), m_cancelled(cancelled) {
        setObjectName(QStringLiteral("Form_Progress"));
        setWindowTitle(ApplicationTitle);
        // A screen reader reads a dialog's name and description as it appears, never the label
        // inside it: both say what the work is.
        setAccessibleName(label);
        setAccessibleDescription(label);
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
        m_bar->setAccessibleName(label);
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
    std::atomic<bool>& m_cancelled;
    QProgressBar* m_bar;
    QPushButton* m_cancel = nullptr;
};

WorkProgress::WorkProgress(QWidget* parent, const QString& label, Cancelling cancelling,
                           std::chrono::milliseconds showAfter)
    : m_parent(parent), m_label(label), m_cancelling(cancelling), m_showAfter(showAfter) {}

// Input held back while the work ran waits for the event loop to wake; as on Windows, it
// is taken as soon as the work is over rather than with the next event that comes.
WorkProgress::~WorkProgress() {
    if (auto* dispatcher = QCoreApplication::eventDispatcher()) {
        dispatcher->wakeUp();
    }
}

void WorkProgress::run(const std::function<void()>& work) {
    ++s_running;
    const auto running = qScopeGuard([] { --s_running; });
    QEventLoop loop;
    m_loop = &loop;
    m_clock.start();
    const HeldCloseRequests heldCloseRequests([this] { return !m_dialog && !m_asking; });
    QTimer look;
    look.setInterval(LookEveryMs);
    QObject::connect(&look, &QTimer::timeout, &loop, [this] { lookAtClock(); });
    look.start();

    std::exception_ptr failure;
    // A thread of Qt's own: the work posts to this thread's loop, and Qt on Windows tidies up
    // after a thread it did not start only when that thread's end reaches it, which a plain
    // thread's end does not.
    const std::unique_ptr<QThread> worker(QThread::create([&, before = beforeWork] {
        try {
            if (before) {
                before();
            }
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.exit(WorkOver); }, Qt::QueuedConnection);
    }));
    worker->start();
    // Until the modal window is up, a click or key meant for a window whose work is running
    // waits for the work to end; once it is up, Qt lets only that window take input.
    for (;;) {
        if (loop.exec(m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) == WorkOver) {
            break;
        }
    }
    worker->wait();
    look.stop();
    m_dialog.reset();
    m_loop = nullptr;
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool WorkProgress::askAside(const std::function<bool()>& ask) {
    bool answer = false;
    QMetaObject::invokeMethod(
        m_loop,
        [&] {
            m_dialog.reset();
            m_asking = true;
            answer = ask();
            m_asking = false;
            m_clock.restart();
            // Input is held again until the progress window is back.
            m_loop->exit(LookAgain);
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

void WorkProgress::lookAtClock() {
    // The question asked aside stays alone however long the user takes over it.
    if (!m_dialog && !m_asking && !m_cancelled && m_clock.elapsed() >= m_showAfter.count()) {
        m_dialog = std::make_unique<WorkProgressDialog>(m_parent, m_label, m_cancelling, m_cancelled);
        m_dialog->show();
        m_loop->exit(LookAgain);
    }
    if (m_dialog) {
        m_dialog->setDone(m_done.load(std::memory_order_relaxed));
    }
}

} // namespace trenvik
