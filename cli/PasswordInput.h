#pragma once

#include "cli/Arguments.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trenvik::cli {

// The most the password prompt takes, in code page bytes.
inline constexpr std::size_t MaxPasswordBytes = 255;

// UTF-8 text as the code page bytes the store is keyed with. Throws CliError (WrongPassword)
// for an empty text, text that is not UTF-8, a character the code page cannot hold, or too many bytes.
std::string PasswordBytes(std::string_view utf8);

// As PasswordBytes, for a password being set: NUL, CR and LF are refused too, as no password prompt
// of the program can type them.
std::string NewPasswordBytes(std::string_view utf8);

// Which line of a password file a password is on: a new password follows the current one
// when both are asked.
enum class PasswordLine { First, Second };

// The password of an existing store, from where the invocation says.
std::string AskPassword(const Invocation& invocation);

// A password being set; on the terminal it is typed twice and both must agree.
std::string AskNewPassword(const Invocation& invocation, PasswordLine line = PasswordLine::First);

} // namespace trenvik::cli
