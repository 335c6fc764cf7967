#pragma once

#include "store/OpenStore.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// After idle time or when the desktop session locks, hides every window that shows records
// and asks for the store's master password again. The right one brings every window back as
// it was; キャンセル closes the list window as 終了 does, unsaved-changes question included.
// Nothing is saved or lost by locking, and a lock waits for an open or save to end.
class RecordLock : public QObject {
    Q_OBJECT
public:
    // Lives as long as list, whose store's password unlocks.
    RecordLock(QWidget* list, const trenvik::OpenStore& store);

    void lock();

private:
    struct Hidden {
        QPointer<QWidget> window;
        // A dialog waiting for its answer would end if hidden, so only what it shows is.
        QList<QPointer<QWidget>> coveredParts;
    };

    // Asks for the password; closes the list window when the user gives up.
    void unlockOrClose();
    void hideWindows();
    void showWindows();
    bool askPassword();
    void closeListOnceDialogsAreGone();

    QPointer<QWidget> m_list;
    const trenvik::OpenStore& m_store;
    int m_openLevel;
    bool m_locked = false;
    QList<Hidden> m_hidden;
    QPointer<QWidget> m_active;
    QPointer<QWidget> m_focus;
};
