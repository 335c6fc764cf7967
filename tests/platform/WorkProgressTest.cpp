#include "platform/WorkProgress.h"
#include "platform/AppMessage.h"
#include "tests/support/KeyPresses.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

using namespace trenvik;
using namespace std::chrono_literals;

namespace {

const QString Loading = QStringLiteral("読み込み中…");
// Even with no threshold the window comes only when the GUI thread gets to it, so tests wait for
// it with WorkUntilShown.
constexpr auto AtOnce = 0ms;
// An hour outlasts any test here, so the window stays away.
constexpr auto Never = std::chrono::milliseconds(std::chrono::hours(1));

// To be called on the GUI thread. A hidden window counts as none, so null means that the user sees
// no progress window.
QDialog* ProgressWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("Form_Progress") && w->isVisible()) {
            return qobject_cast<QDialog*>(w);
        }
    }
    return nullptr;
}

// From the work's thread: runs step on the GUI thread, where widgets may be touched, and waits
// for it. Work on the GUI thread itself would wait for ever here, so every test below also shows
// that the work runs elsewhere while the GUI thread's event loop goes on.
void OnGuiThread(const std::function<void()>& step) {
    // qApp lives on the GUI thread, so step is queued to that thread's event loop. What step
    // captures by reference stays valid, as the caller is blocked until step has run.
    QMetaObject::invokeMethod(qApp, step, Qt::BlockingQueuedConnection);
}

bool HoldsOnGuiThread(const std::function<bool()>& condition) {
    bool holds = false;
    OnGuiThread([&] { holds = condition(); });
    return holds;
}

// From the work's thread: goes on with the work, reporting as work does, until `until` holds on
// the GUI thread; false if it never does within a generous while.
bool WorkUntil(WorkProgress& progress, double done, const std::function<bool()>& until) {
    const QDeadlineTimer deadline(10s);
    // The condition is asked before each report, so nothing is reported when it holds from the
    // start.
    while (!HoldsOnGuiThread(until)) {
        if (deadline.hasExpired()) {
            return false;
        }
        progress.report(done);
        // Leaves the GUI thread time for its other events between two questions.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Long enough for the GUI thread to have had its events several times.
bool WorkAWhile(WorkProgress& progress, double done = 0.5) {
    // For showing that something does not happen: there is no condition to wait for then, so a
    // fixed time is spent.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200) {
        progress.report(done);
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

QDialog* WorkUntilShown(WorkProgress& progress) {
    // A timeout fails the test here without stopping it and leads to a null result, so callers
    // check the pointer before use. They may hold it on the work's thread but touch the window
    // only through OnGuiThread.
    EXPECT_TRUE(WorkUntil(progress, 0.0, [] { return ProgressWindow() != nullptr; }));
    QDialog* window = nullptr;
    OnGuiThread([&] { window = ProgressWindow(); });
    return window;
}

// A click as the window system hands it over: queued, until the event loop takes it.
void ClickLater(QWidget* target) {
    // The top-level window has a handle only once it has been created, so target must have been
    // shown before.
    QWindow* window = target->window()->windowHandle();
    const QPoint centre = target->rect().center();
    const QPointF local = target->mapTo(target->window(), centre);
    const QPointF global = target->mapToGlobal(centre);
    // Asynchronous delivery puts the event in the queue even when called on the GUI thread.
    // QTest::mouseClick would hand it to the widget directly, past the queue these tests are
    // about.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    // The first button argument is the state after the event: left still held after the press,
    // none after the release.
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// Another window of the program, with a button that counts its clicks.
struct OtherWindow {
    // Without a parent the button is a top-level window itself, so it can be clicked, blocked and
    // closed as one.
    QPushButton button{QStringLiteral("保存")};
    int clicks = 0;

    OtherWindow() {
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
        button.resize(200, 60);
        button.show();
        // Waits until the window is on the screen, so that a click sent afterwards has a window to
        // land on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
};

class CountsPaints final : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(WorkProgressTest, TheWorkRunsOnAnotherThreadWhileTimersGoOn) {
    // A plain int is enough: the timer raises it on the GUI thread, and the condition below reads
    // it there too.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(1);
    const auto gui = std::this_thread::get_id();
    std::thread::id worker;
    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, Never);
    progress.run([&] {
        worker = std::this_thread::get_id();
        EXPECT_TRUE(WorkUntil(progress, 0.5, [&ticks] { return ticks >= 3; }));
    });
    EXPECT_NE(worker, gui);
}

TEST(WorkProgressTest, WhatTheWorkThrowsComesOutOfRunAndTheWindowGoes) {
    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, AtOnce);
    EXPECT_THROW(progress.run([&] {
        // The window is up before the throw, so the checks after run() show that it is taken down
        // on this path as well.
        WorkUntilShown(progress);
        throw std::runtime_error("out of luck");
    }),
                 std::runtime_error);
    EXPECT_EQ(ProgressWindow(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WorkProgressTest, ShowsNothingWhileTheWorkIsYoungerThanItsThreshold) {
    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, Never);
    progress.run([&] {
        WorkAWhile(progress);
        OnGuiThread([] {
            EXPECT_EQ(ProgressWindow(), nullptr);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        });
    });
}

TEST(WorkProgressTest, KeepsOtherWindowsPaintingBeforeItShows) {
    CountsPaints window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets paints still pending from show() happen before the count is taken; otherwise a late one
    // could pass for a paint during the work.
    QApplication::processEvents();
    const int before = window.paints;

    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, Never);
    // Only asks for a paint. It is carried out when events are handled, which from here on happens
    // inside run().
    window.update();
    progress.run([&] { EXPECT_TRUE(WorkUntil(progress, 0.5, [&] { return window.paints > before; })); });
}

TEST(WorkProgressTest, PastItsThresholdShowsAModalWindowCentredWithTheLabelAndABarFollowingTheWork) {
    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, AtOnce);
    progress.run([&] {
        QDialog* window = WorkUntilShown(progress);
        // A failed ASSERT in the lambda leaves only the lambda: the work ends there and run()
        // returns as usual.
        ASSERT_NE(window, nullptr);
        const QProgressBar* bar = nullptr;
        OnGuiThread([&] {
            EXPECT_EQ(window->windowTitle(), ApplicationTitle);
            EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
            EXPECT_EQ(QApplication::activeModalWidget(), window);
            EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Label_Work"))->text(), Loading);
            const QPoint offCentre = window->frameGeometry().center() - window->screen()->availableGeometry().center();
            // Integer halves can differ by one: an area 800 wide has its centre at 399, while a
            // window 301 wide placed at 249 or 250 has its own at 399 or 400.
            EXPECT_LE(offCentre.manhattanLength(), 1) << offCentre.x() << "," << offCentre.y();
            bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar_Work"));
        });
        ASSERT_NE(bar, nullptr);
        // Done is what the work reports, shown the share of the bar that must be filled. The last
        // step follows a full bar, so -0.5 has to bring it back to 0.
        const struct {
            double done;
            double shown;
        } steps[] = {{0.25, 0.25}, {0.6, 0.6}, {1.0, 1.0}, {1.5, 1.0}, {-0.5, 0.0}};
        for (const auto& step : steps) {
            // The bar may lag behind a report, so the value is repeated until the bar has caught
            // up. Scaling by the bar's own maximum keeps the test free of its units: 0.25 of a
            // maximum of 100 would be 25.
            EXPECT_TRUE(WorkUntil(progress, step.done, [&] {
                return bar->value() == qRound(step.shown * bar->maximum());
            })) << step.done;
        }
    });
    EXPECT_EQ(ProgressWindow(), nullptr) << "the window goes with the work";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(WorkProgressTest, GoesAboveAWindowKeptOnTop) {
    QWidget search;
    // Set before show(), as changing the flags of a visible widget hides it. The progress window
    // gets no parent here, so nothing handed to it points to this window.
    search.setWindowFlag(Qt::WindowStaysOnTopHint);
    search.show();
    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, AtOnce);
    progress.run([&] {
        QDialog* window = WorkUntilShown(progress);
        ASSERT_NE(window, nullptr);
        OnGuiThread([&] { EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)); });
    });
}

// The question of work that must ask comes alone, answered on the GUI thread, and the progress
// window comes back after it.
TEST(WorkProgressTest, AQuestionAsideComesWithoutTheProgressWindow) {
    WorkProgress progress(nullptr, Loading, WorkProgress::CannotCancel, AtOnce);
    std::thread::id askedOn;
    // Starts as true, so a question that is never asked fails the test.
    bool windowWithQuestion = true;
    progress.run([&] {
        ASSERT_NE(WorkUntilShown(progress), nullptr);
        // askAside hands back the question's own answer: true here, false for the second question
        // below.
        EXPECT_TRUE(progress.askAside([&] {
            askedOn = std::this_thread::get_id();
            // A user takes a while to answer, and the events go on meanwhile.
            QTest::qWait(300);
            // Called directly, since the question already runs on the GUI thread; going through
            // OnGuiThread would wait for ever.
            windowWithQuestion = ProgressWindow() != nullptr;
            return true;
        }));
        EXPECT_FALSE(progress.askAside([] { return false; }));
        EXPECT_NE(WorkUntilShown(progress), nullptr) << "the window is back after the question";
    });
    EXPECT_EQ(askedOn, std::this_thread::get_id());
    EXPECT_FALSE(windowWithQuestion);
}

struct UserAction {
    const char* name;
    std::function<void(QDialog* window)> act;
};

// Null when the window has no such button, which the test of work that cannot be cancelled relies
// on.
QPushButton* CancelButton(QDialog* window) {
    return window->findChild<QPushButton*>(QStringLiteral("Button_Cancel"));
}

// The entries hold no widget, only a way to act on one, so the table serves each run's new window.
// Those that use the button need a cancellable window.
const UserAction Cancellations[] = {
    {"click キャンセル", [](QDialog* w) { QTest::mouseClick(CancelButton(w), Qt::LeftButton); }},
    {"Enter on the focused キャンセル", [](QDialog* w) { PressKey(CancelButton(w), Qt::Key_Return); }},
    {"keypad Enter on the focused キャンセル",
     [](QDialog* w) { PressKey(CancelButton(w), Qt::Key_Enter, Qt::KeypadModifier); }},
    {"Space on the focused キャンセル", [](QDialog* w) { PressKey(CancelButton(w), Qt::Key_Space); }},
    {"Esc", [](QDialog* w) { PressKey(CancelButton(w), Qt::Key_Escape); }},
    {"the close box", [](QDialog* w) { w->close(); }},
};

TEST(WorkProgressTest, CancellableWorkStopsOnEveryWayOfCancelling) {
    for (const UserAction& c : Cancellations) {
        SCOPED_TRACE(c.name);
        // Made anew for each action, because a cancelled one stays cancelled.
        WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, AtOnce);
        progress.run([&] {
            QDialog* window = WorkUntilShown(progress);
            ASSERT_NE(window, nullptr);
            OnGuiThread([&] {
                ASSERT_NE(CancelButton(window), nullptr);
                EXPECT_EQ(CancelButton(window)->text(), QStringLiteral("キャンセル"));
                EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
            });
            // Shows that nothing has cancelled the work yet, so the false below comes from the
            // action.
            ASSERT_TRUE(progress.report(0.5));

            // Returns only after the action has run, so the very next report must already tell the
            // work to stop.
            OnGuiThread([&] { c.act(window); });
            EXPECT_FALSE(progress.report(0.5));
            WorkAWhile(progress);
            EXPECT_FALSE(progress.report(0.6)) << "stays cancelled";
        });
    }
}

TEST(WorkProgressTest, WorkThatCannotBeCancelledIgnoresEscAndClosing) {
    // Esc goes to the window itself here, as there is no Cancel button to send it to.
    const UserAction attempts[] = {
        {"Esc", [](QDialog* w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"close", [](QDialog* w) { w->close(); }},
    };
    for (const UserAction& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        WorkProgress progress(nullptr, QStringLiteral("保存中…"), WorkProgress::CannotCancel, AtOnce);
        progress.run([&] {
            QDialog* window = WorkUntilShown(progress);
            ASSERT_NE(window, nullptr);
            OnGuiThread([&] {
                EXPECT_EQ(CancelButton(window), nullptr);
                EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
                attempt.act(window);
            });
            // Gives a delayed effect of the attempt time to appear before the checks.
            WorkAWhile(progress);
            EXPECT_TRUE(progress.report(0.5));
            // Compared with the pointer from before, so that a window closed and replaced by
            // another does not pass.
            OnGuiThread([&] { EXPECT_EQ(ProgressWindow(), window); });
        });
    }
}

TEST(WorkProgressTest, AClickOnAnotherWindowIsNotDeliveredWhileTheWorkRuns) {
    OtherWindow other;
    // A trial without any work: it proves that ClickLater reaches the button, without which the
    // zeros below would mean nothing.
    ClickLater(&other.button);
    QApplication::processEvents();
    ASSERT_EQ(other.clicks, 1) << "a queued click reaches the button when nothing holds it back";

    const struct {
        const char* name;
        std::chrono::milliseconds showAfter;
        int clicksAfterTheWork;
    } phases[] = {
        // As on Windows, input given to a busy program waits for it rather than being lost.
        {"before the progress window shows", Never, 1},
        // Qt drops input given to windows a modal window blocks.
        {"while the progress window shows", AtOnce, 0},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.name);
        other.clicks = 0;
        {
            // The inner block destroys the progress object before the events are handled again, so
            // nothing of it can still hold the click back.
            WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, phase.showAfter);
            progress.run([&] {
                if (phase.showAfter == AtOnce) {
                    ASSERT_NE(WorkUntilShown(progress), nullptr);
                }
                OnGuiThread([&] { ClickLater(&other.button); });
                WorkAWhile(progress);
                OnGuiThread([&] { EXPECT_EQ(other.clicks, 0); });
                // The click meant for the other window must not cancel the work either.
                EXPECT_TRUE(progress.report(0.5));
            });
        }
        // Takes what is still queued: a click that waited arrives now and makes 1, a dropped one
        // leaves 0.
        QApplication::processEvents();
        EXPECT_EQ(other.clicks, phase.clicksAfterTheWork);
    }
}

// A list window's close would ask to save in the middle of a save: until the progress window
// shows, no window closes; afterwards it does.
TEST(WorkProgressTest, NoWindowClosesBeforeTheProgressWindowShows) {
    OtherWindow other;
    WorkProgress progress(nullptr, Loading, WorkProgress::CanCancel, Never);
    progress.run([&] {
        OnGuiThread([&] {
            // close() returns false when the window refuses to close.
            EXPECT_FALSE(other.button.close());
            EXPECT_TRUE(other.button.isVisible());
        });
    });
    // The progress object still exists here, so it is the end of run() that lets windows close
    // again.
    EXPECT_TRUE(other.button.close());
}

} // namespace
