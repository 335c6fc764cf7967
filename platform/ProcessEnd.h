#pragma once

namespace trenvik {

// Ends the process with status once the program is done and has closed everything it wrote.
// Windows runs the C++ runtime's ends of threads while it unloads the libraries, after it has
// stopped every other thread; with MinGW's threads that can wait forever on a lock a stopped
// thread held, so there the process ends at once. Elsewhere this gives status back to main.
int EndProcess(int status);

} // namespace trenvik
