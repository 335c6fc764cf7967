#pragma once

#include <windows.h>

namespace trenvik::cli {

// Whether the access list of an open file lets anyone read it besides its owner, the system and
// the administrators, as OpenSSH for Windows allows for a key: those two can read any file anyway.
// A file without a list lets everyone. error is the system's, when the list could not be read.
struct Readers {
    DWORD error = ERROR_SUCCESS;
    bool others = false;
};
Readers ReadersOf(HANDLE file);

} // namespace trenvik::cli
