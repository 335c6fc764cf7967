/*
 * Turns D-Bus signals into locked(). The constructor subscribes to the screen savers on the
 * session bus and to logind's Lock on the system bus, and skips a bus that is not connected. Both
 * routes may report the same lock, so a receiver must bear locked() coming more than once.
 */
#include "platform/DesktopLockWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace trenvik {

// Nothing to hold here: m_native stays null, and the type is only completed.
struct DesktopLockWatch::Native {};

namespace {

const QString Login1 = QStringLiteral("org.freedesktop.login1");

// This process's own session, so that another session's lock locks nothing here.
QString OwnSessionPath() {
    QDBusMessage call = QDBusMessage::createMethodCall(Login1, QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("GetSessionByPID"));
    call << static_cast<quint32>(QCoreApplication::applicationPid());
    // Blocks the constructor for up to two seconds if logind does not answer.
    const QDBusReply<QDBusObjectPath> reply = QDBusConnection::systemBus().call(call, QDBus::Block, 2000);
    return reply.isValid() ? reply.value().path() : QString();
}

} // namespace

DesktopLockWatch::DesktopLockWatch(QObject* parent) : QObject(parent) {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (session.isConnected()) {
        for (const auto& [service, path] :
             {std::pair{QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver")},
              std::pair{QStringLiteral("org.gnome.ScreenSaver"), QStringLiteral("/org/gnome/ScreenSaver")}}) {
            // Any sender: the service's name is often owned by a process of another name.
            session.connect(QString(), path, service, QStringLiteral("ActiveChanged"), this,
                            SLOT(screenSaverActive(bool)));
        }
    }
    QDBusConnection system = QDBusConnection::systemBus();
    if (system.isConnected()) {
        const QString own = OwnSessionPath();
        // An empty path would match the signal from any object, and so other sessions' locks too.
        if (!own.isEmpty()) {
            system.connect(Login1, own, QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), this,
                           SLOT(sessionLocked()));
        }
    }
}

DesktopLockWatch::~DesktopLockWatch() = default;

void DesktopLockWatch::screenSaverActive(bool active) {
    // ActiveChanged also comes with false when the screen saver ends, which is no lock.
    if (active) {
        emit locked();
    }
}

void DesktopLockWatch::sessionLocked() {
    emit locked();
}

} // namespace trenvik
