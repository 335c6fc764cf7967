/*
 * Blocks three termination signals for as long as the object lives; a blocked signal stays pending
 * and is delivered once it is unblocked.
 */
#include "HeldInterrupts.h"

#include <initializer_list>

namespace trenvik::cli {

HeldInterrupts::HeldInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGINT, SIGHUP, SIGTERM}) {
        sigaddset(&interrupts, signal);
    }
    sigprocmask(SIG_BLOCK, &interrupts, &m_before);
}

HeldInterrupts::~HeldInterrupts() {
    if (m_release) {
        sigprocmask(SIG_SETMASK, &m_before, nullptr);
    }
}

} // namespace trenvik::cli
