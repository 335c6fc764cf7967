#include "store/RemoveOnSignal.h"

#include <array>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace trenvik {

namespace {

constexpr std::array<int, 3> EndingSignals = {SIGHUP, SIGINT, SIGTERM};

// What the handler reads. Written only while no handler is installed, so the handler never
// sees it half written; it calls nothing but unlink, sigaction and raise, which are safe there.
char PathToRemove[PATH_MAX];
bool Installed[EndingSignals.size()];
bool InUse = false;

void RemoveAndEnd(int signal) {
    ::unlink(PathToRemove);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    // Delivered once this handler returns, and the process ends by the signal as before.
    ::raise(signal);
}

} // namespace

RemoveOnSignal::RemoveOnSignal(const std::filesystem::path& path) {
    const std::string& text = path.native();
    if (InUse || text.size() >= sizeof PathToRemove) {
        return;
    }
    std::memcpy(PathToRemove, text.c_str(), text.size() + 1);
    InUse = m_armed = true;

    struct sigaction removing {};
    removing.sa_handler = RemoveAndEnd;
    sigemptyset(&removing.sa_mask);
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        struct sigaction current {};
        ::sigaction(EndingSignals[i], nullptr, &current);
        // A program that catches or ignores the signal goes on, and so does the save.
        Installed[i] = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL &&
                       ::sigaction(EndingSignals[i], &removing, nullptr) == 0;
    }
}

RemoveOnSignal::~RemoveOnSignal() {
    if (!m_armed) {
        return;
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    for (std::size_t i = 0; i < EndingSignals.size(); ++i) {
        if (Installed[i]) {
            ::sigaction(EndingSignals[i], &standard, nullptr);
        }
    }
    InUse = false;
}

} // namespace trenvik
