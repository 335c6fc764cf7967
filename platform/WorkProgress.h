#pragma once

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <memory>

class QWidget;

namespace trenvik {

class WorkProgressDialog;

// Shows how far long work on the GUI thread has come, once it has taken long enough to
// be noticed, and keeps the windows painting meanwhile. The work calls report() every few
// milliseconds; the window, if any, closes when this object goes.
class WorkProgress final {
public:
    enum Cancelling { CanCancel, CannotCancel };

    // Work done sooner than this shows nothing. Tests of the windows that do long work set it
    // lower, so that they need no long work.
    static inline std::chrono::milliseconds usualShowAfter{500};

    WorkProgress(QWidget* parent, const QString& label, Cancelling cancelling,
                 std::chrono::milliseconds showAfter = usualShowAfter);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // done is the fraction of the work finished, 0.0 to 1.0. False once the user has
    // cancelled, and from then on.
    bool report(double done) {
        if (--m_callsUntilLook <= 0) {
            lookAtClock(done);
        }
        return !m_cancelled;
    }

private:
    void lookAtClock(double done);

    QWidget* m_parent;
    QString m_label;
    Cancelling m_cancelling;
    std::chrono::milliseconds m_showAfter;
    QElapsedTimer m_clock;
    qint64 m_lastLook = 0;
    qint64 m_lastEvents;
    int m_callsBetweenLooks = 1;
    int m_callsUntilLook = 1;
    bool m_cancelled = false;
    std::unique_ptr<WorkProgressDialog> m_dialog;
};

} // namespace trenvik
