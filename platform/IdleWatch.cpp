/*
 * Restarts a single-shot timer on input events seen by a filter on the whole application, and
 * emits idle() when it runs out. After that it stays stopped until the next input or restart().
 */
#include "platform/IdleWatch.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>

namespace trenvik {
namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

IdleWatch::IdleWatch(int seconds, QObject* parent) : QObject(parent) {
    m_timer.setSingleShot(true);
    // Leaves the interval at 0, which restart() takes as switched off.
    if (seconds <= 0) {
        return;
    }
    m_timer.setInterval(std::chrono::seconds(seconds));
    connect(&m_timer, &QTimer::timeout, this, &IdleWatch::idle);
    QCoreApplication::instance()->installEventFilter(this);
    m_timer.start();
}

IdleWatch::~IdleWatch() = default;

void IdleWatch::restart() {
    if (m_timer.interval() > 0) {
        m_timer.start();
    }
}

bool IdleWatch::eventFilter(QObject* watched, QEvent* event) {
    if (IsInput(event->type())) {
        restart();
    }
    // The base class returns false, so the input still reaches its window.
    return QObject::eventFilter(watched, event);
}

} // namespace trenvik
