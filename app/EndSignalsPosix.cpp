#include "app/EndSignals.h"

#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int WriteEnd = -1;
constexpr int Caught[] = {SIGTERM, SIGHUP};

void TellLoop(int signal) {
    const int saved = errno;
    const auto number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(WriteEnd, &number, 1);
    errno = saved;
}

} // namespace

struct EndSignals::Pipe {
    int ends[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction before[std::size(Caught)] = {};
};

EndSignals::EndSignals(QObject* parent) : QObject(parent), m_pipe(std::make_unique<Pipe>()) {
    if (WriteEnd >= 0 || ::pipe2(m_pipe->ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return; // one at a time; without a pipe the signals end the process as they always did
    }
    WriteEnd = m_pipe->ends[1];
    m_pipe->notifier = std::make_unique<QSocketNotifier>(m_pipe->ends[0], QSocketNotifier::Read);
    connect(m_pipe->notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        if (::read(m_pipe->ends[0], &number, 1) == 1) {
            emit ending(number);
        }
    });
    struct sigaction action {};
    action.sa_handler = TellLoop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(Caught); ++i) {
        ::sigaction(Caught[i], &action, &m_pipe->before[i]);
    }
}

void EndSignals::endAsUncaught(int signal) {
    struct sigaction uncaught {};
    uncaught.sa_handler = SIG_DFL;
    sigemptyset(&uncaught.sa_mask);
    ::sigaction(signal, &uncaught, nullptr);
    ::raise(signal);
}

EndSignals::~EndSignals() {
    if (!m_pipe->notifier) {
        return;
    }
    for (std::size_t i = 0; i < std::size(Caught); ++i) {
        ::sigaction(Caught[i], &m_pipe->before[i], nullptr);
    }
    WriteEnd = -1;
    m_pipe->notifier.reset();
    ::close(m_pipe->ends[0]);
    ::close(m_pipe->ends[1]);
}
