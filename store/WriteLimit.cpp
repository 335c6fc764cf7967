/*
 * Sets SIGXFSZ to be ignored process-wide; empty on Windows.
 */
#include "store/WriteLimit.h"

#ifndef _WIN32
#include <csignal>
#endif

namespace trenvik {

void TreatWriteLimitAsError() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace trenvik
