#pragma once

#include <cstdio>
#include <string_view>

namespace trenvik::cli {

enum class ConsoleWrite { NotAConsole, Written, Failed };

// Writes UTF-8 text to stream as the console's own characters when stream is a console, which
// shows Japanese that the C runtime's byte-by-byte writes break; pipes and files are left to the
// caller, for UTF-8 bytes as they are.
ConsoleWrite WriteToConsole(std::FILE* stream, std::string_view utf8);

} // namespace trenvik::cli
