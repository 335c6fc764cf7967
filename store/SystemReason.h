#pragma once

#include <string>

namespace trenvik {

#ifndef _WIN32
// The user's words for an errno value: Japanese for what a disk commonly refuses,
// the C library's text for the rest. UTF-8.
std::string SystemReason(int error);
#endif

// Why the last system call failed: errno, or on Windows GetLastError() in the system's words. UTF-8.
std::string LastSystemReason();

} // namespace trenvik
