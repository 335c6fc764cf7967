/*
 * Hears of session locks through a hidden window registered for session notices. Native owns that
 * window and filters the application's native messages for its lock notice, then queues
 * sessionLocked(), which emits locked(). The application object must exist before a watch is made
 * and still exist when it is destroyed.
 */
#include "platform/DesktopLockWatch.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>
#include <wtsapi32.h>

namespace trenvik {

// A message-only window of its own receives the session's notices.
struct DesktopLockWatch::Native : QAbstractNativeEventFilter {
    explicit Native(DesktopLockWatch* watch) : owner(watch) {
        window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        if (window != nullptr) {
            WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION);
        }
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Native() override {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (window != nullptr) {
            WTSUnRegisterSessionNotification(window);
            DestroyWindow(window);
        }
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* msg = static_cast<const MSG*>(message);
        if (type == "windows_generic_MSG" && msg->hwnd == window && msg->message == WM_WTSSESSION_CHANGE &&
            msg->wParam == WTS_SESSION_LOCK) {
            // Queued, so that receivers of locked() run later from the event loop and not inside
            // the native message's dispatch.
            QMetaObject::invokeMethod(owner, &DesktopLockWatch::sessionLocked, Qt::QueuedConnection);
        }
        // False lets the message go on to its normal handling.
        return false;
    }

    DesktopLockWatch* owner;
    HWND window = nullptr;
};

DesktopLockWatch::DesktopLockWatch(QObject* parent) : QObject(parent), m_native(new Native(this)) {}

DesktopLockWatch::~DesktopLockWatch() {
    delete m_native;
}

// The class declares this slot for both platforms; here the session notice alone tells of a lock.
void DesktopLockWatch::screenSaverActive(bool) {}

void DesktopLockWatch::sessionLocked() {
    emit locked();
}

} // namespace trenvik
