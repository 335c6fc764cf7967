#pragma once

#include <QObject>
#include <QTimer>

namespace trenvik {

// Tells when the program has had no keyboard or mouse input for a set time.
class IdleWatch : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application; 0 seconds never tells.
    IdleWatch(int seconds, QObject* parent = nullptr);
    ~IdleWatch() override;

    // Starts counting again, as input does.
    void restart();

signals:
    void idle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTimer m_timer;
};

} // namespace trenvik
