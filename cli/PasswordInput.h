#pragma once

#include "Arguments.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trenvik::cli {

// The most the password prompt takes, in code page bytes.
inline constexpr std::size_t MaxPasswordBytes = 255;

// UTF-8 text as the code page bytes the store is keyed with. Throws CliError (WrongPassword)
// for an empty text, text that is not UTF-8, a character the code page cannot hold, or too many bytes.
std::string passwordBytes(std::string_view utf8);

// As passwordBytes, for a password being set: NUL, CR and LF are refused too, as no password prompt
// of the program can type them.
std::string newPasswordBytes(std::string_view utf8);

// The password of an existing store.
std::string askPassword(PasswordSource source);

// A password being set; on the terminal it is typed twice and both must agree.
std::string askNewPassword(PasswordSource source);

} // namespace trenvik::cli
