#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trenvik::cli {

// Shows prompt on the controlling terminal and reads one line from it without echo.
// Empty at end of input. Throws CliError (Usage) when the process has no terminal.
std::optional<std::string> readHiddenLine(std::string_view prompt);

} // namespace trenvik::cli
