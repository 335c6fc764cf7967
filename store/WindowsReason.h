#pragma once

#include <string>

namespace trenvik {

// The user's words for a Windows error code (GetLastError): SystemReason's Japanese for what
// a disk commonly refuses, the system's own text for the rest. UTF-8.
std::string WindowsReason(unsigned long error);

} // namespace trenvik
