#pragma once

#include <string>

namespace trenvik {

// The user's words for an errno value: Japanese for what a disk commonly refuses,
// the C library's text for the rest. UTF-8.
std::string SystemReason(int error);

} // namespace trenvik
