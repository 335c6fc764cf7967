#include "HeldInterrupts.h"

#include <atomic>

#include <windows.h>

namespace trenvik::cli {

namespace {

std::atomic<bool> g_interrupted{false};
// Set when the held part ends without keep(); never closed, as a handler may still wait on it.
HANDLE g_released = CreateEventW(nullptr, TRUE, FALSE, nullptr);

// Runs on a thread of its own. Ctrl+C and Ctrl+Break are noted and swallowed; a closed window,
// a logoff or a shutdown ends the process once this returns, so it waits until the store is
// replaced, or the held part ends, or Windows stops waiting.
BOOL WINAPI Hold(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        g_interrupted = true;
        return TRUE;
    }
    WaitForSingleObject(g_released, INFINITE);
    return FALSE;
}

} // namespace

// Windows keeps nothing to put back: the handler is simply taken away again.
struct HeldInterrupts::Before {};

HeldInterrupts::HeldInterrupts() {
    ResetEvent(g_released);
    g_interrupted = false;
    SetConsoleCtrlHandler(Hold, TRUE);
}

HeldInterrupts::~HeldInterrupts() {
    if (!m_release) {
        return;
    }
    SetConsoleCtrlHandler(Hold, FALSE);
    SetEvent(g_released);
    if (g_interrupted) {
        ExitProcess(STATUS_CONTROL_C_EXIT); // as Windows ends a program on Ctrl+C
    }
}

} // namespace trenvik::cli
