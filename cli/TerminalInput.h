#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trenvik::cli {

// Shows prompt on the controlling terminal and reads one line from it without echo.
// Empty at end of input. Throws CliError (Usage) when the process has no terminal.
std::optional<std::string> ReadHiddenLine(std::string_view prompt);

// Whether the process has a controlling terminal to ask on.
bool HasTerminal();

// As ReadHiddenLine, what is typed shown.
std::optional<std::string> ReadShownLine(std::string_view prompt);

} // namespace trenvik::cli
