#include "cli/HeldInterrupts.h"

#include <atomic>

#include <windows.h>

namespace trenvik::cli {

namespace {

std::atomic<bool> g_interrupted{false};

// Set when the held part ends without keep(); made by the first save, not at every start, and
// never closed, as a handler may still wait on it.
HANDLE Released() {
    static const HANDLE released = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return released;
}

// Runs on a thread of its own. Ctrl+C and Ctrl+Break are noted and swallowed; a closed window,
// a logoff or a shutdown ends the process once this returns, so it waits until the store is
// replaced, or the held part ends, or Windows stops waiting.
BOOL WINAPI Hold(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        g_interrupted = true;
        return TRUE;
    }
    WaitForSingleObject(Released(), INFINITE);
    return FALSE;
}

} // namespace

// Windows keeps nothing to put back: the handler is simply taken away again.
struct HeldInterrupts::Before {};

HeldInterrupts::HeldInterrupts() {
    ResetEvent(Released());
    g_interrupted = false;
    SetConsoleCtrlHandler(Hold, TRUE);
}

HeldInterrupts::~HeldInterrupts() {
    if (!m_release) {
        return;
    }
    SetConsoleCtrlHandler(Hold, FALSE);
    SetEvent(Released());
    if (g_interrupted) {
        ExitProcess(STATUS_CONTROL_C_EXIT); // as Windows ends a program on Ctrl+C
    }
}

} // namespace trenvik::cli
