/*
 * Blocks the signals on construction and restores the earlier mask on destruction, unless keep()
 * was called.
 */
#include "cli/HeldInterrupts.h"

#include <initializer_list>

#include <signal.h>

namespace trenvik::cli {

struct HeldInterrupts::Before {
    sigset_t mask{};
};

HeldInterrupts::HeldInterrupts() : m_before(std::make_unique<Before>()) {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        sigaddset(&interrupts, signal);
    }
    sigprocmask(SIG_BLOCK, &interrupts, &m_before->mask);
}

HeldInterrupts::~HeldInterrupts() {
    if (m_release) {
        // Restoring the saved mask leaves a signal blocked if it already was before; one now
        // unblocked and pending is delivered here.
        sigprocmask(SIG_SETMASK, &m_before->mask, nullptr);
    }
}

} // namespace trenvik::cli
