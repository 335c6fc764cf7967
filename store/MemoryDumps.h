#pragma once

namespace trenvik {

// Keeps the passwords and the deciphered table in this process's memory out of crash dumps
// and away from other processes of the same user, as far as the system allows; called first
// thing in main, before any password is read.
//
// Linux: no core file (RLIMIT_CORE 0) and not dumpable, so that gcore, ptrace and
// /proc/PID/mem are closed to the user's other processes; root can still read the memory.
// Windows: Windows Error Reporting is not invoked on a crash, so it writes and sends no dump.
// Windows has no switch that keeps the user's other processes from reading this one's memory.
void ForbidMemoryDumps() noexcept;

} // namespace trenvik
