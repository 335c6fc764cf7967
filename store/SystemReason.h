#pragma once

#include <string>

namespace trenvik {

// The user's words for an errno value: Japanese for what a disk commonly refuses,
// the C library's text for the rest. UTF-8.
std::string SystemReason(int error);

// Why the last system call failed, in the same words: errno, or on Windows GetLastError()
// (WindowsReason.h). UTF-8.
std::string LastSystemReason();

} // namespace trenvik
