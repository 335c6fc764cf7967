#pragma once

#include <QObject>

namespace trenvik {

// Tells when the desktop session locks: logind's Lock of this session and the screen savers'
// ActiveChanged over D-Bus, or WTS_SESSION_LOCK on Windows. Where none can be heard, it never
// tells.
class DesktopLockWatch : public QObject {
    Q_OBJECT
public:
    explicit DesktopLockWatch(QObject* parent = nullptr);
    ~DesktopLockWatch() override;

signals:
    void locked();

private slots:
    void screenSaverActive(bool active);
    void sessionLocked();

private:
    struct Native;
    Native* m_native = nullptr;
};

} // namespace trenvik
