#pragma once

#include <QObject>

#include <memory>

// SIGTERM and SIGHUP, which end a program without anyone asked (kill, a logout without session
// management, a shutdown), told on the event loop instead: the handler only writes the signal's
// number to a pipe that a QSocketNotifier reads, and nothing else happens inside it. One at a
// time per process. Windows sends a windowed program none of these; there it does nothing.
// EndSignalsPosix.cpp and EndSignalsWindows.cpp, of which the build takes one.
class EndSignals final : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

    // Ends the process as signal would have ended it, had it not been caught.
    void endAsUncaught(int signal);

signals:
    // The process was asked to end by signal.
    void ending(int signal);

private:
    struct Pipe;
    std::unique_ptr<Pipe> m_pipe;
};
