#pragma once

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

class QEventLoop;
class QWidget;

namespace trenvik {

class WorkProgressDialog;

// Runs long work on a thread of its own while the GUI thread goes on answering: windows
// paint, the window manager and screen readers are answered, and the work's progress is
// shown once it has taken long enough to be noticed. To the user it is as modal as work on
// the GUI thread would be: input waits until the progress window shows, and then only that
// window takes it.
class WorkProgress final {
public:
    enum Cancelling { CanCancel, CannotCancel };

    // Work done sooner than this shows nothing. Tests of the windows that do long work set it
    // lower, so that they need no long work.
    static inline std::chrono::milliseconds usualShowAfter{500};
    // For tests: called on the work's thread before each work starts, so that a test can hold
    // quick work back until it has seen the progress window.
    static inline std::function<void()> beforeWork;

    WorkProgress(QWidget* parent, const QString& label, Cancelling cancelling,
                 std::chrono::milliseconds showAfter = usualShowAfter);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // Whether some work is running now, which a lock of the windows waits for.
    static bool anyRunning() { return s_running > 0; }

    // Runs work on another thread and returns once it is over, throwing what it threw. The
    // work must touch no widget; it talks to the GUI thread through report() and askAside().
    void run(const std::function<void()>& work);

    // For the work: done is the fraction finished, 0.0 to 1.0. False once the user has
    // cancelled, and from then on.
    bool report(double done) {
        m_done.store(done, std::memory_order_relaxed);
        return !m_cancelled.load(std::memory_order_relaxed);
    }

    // For the work: asks the user on the GUI thread and waits for the answer. The progress
    // window goes meanwhile, and its clock starts again afterwards, so the question comes alone.
    bool askAside(const std::function<bool()>& ask);

private:
    void lookAtClock();

    QWidget* m_parent;
    QString m_label;
    Cancelling m_cancelling;
    std::chrono::milliseconds m_showAfter;
    QElapsedTimer m_clock;
    QEventLoop* m_loop = nullptr;
    std::atomic<double> m_done{0.0};
    std::atomic<bool> m_cancelled{false};
    bool m_asking = false;
    std::unique_ptr<WorkProgressDialog> m_dialog;
    static inline int s_running = 0;
};

} // namespace trenvik
