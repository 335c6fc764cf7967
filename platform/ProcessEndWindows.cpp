/*
 * Flushes open C output streams first, because TerminateProcess runs no exit handlers.
 */
#include "platform/ProcessEnd.h"

#include <cstdio>

#include <windows.h>

namespace trenvik {

int EndProcess(int status) {
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    return status;
}

} // namespace trenvik
