/*
 * On Windows, flushes C output streams before TerminateProcess, which runs no exit handlers;
 * elsewhere returns status.
 */
#include "platform/ProcessEnd.h"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace trenvik {

int EndProcess(int status) {
#ifdef _WIN32
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
#endif
    return status;
}

} // namespace trenvik
