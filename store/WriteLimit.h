#pragma once

namespace trenvik {

// Makes a write past the file size limit (ulimit -f) fail with EFBIG, which a save reports as it
// reports a full disk, instead of ending the process by SIGXFSZ and taking the user's unsaved
// work with it. For a program's start. Windows has no such limit, and nothing to do.
void TreatWriteLimitAsError();

} // namespace trenvik
