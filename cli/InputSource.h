#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace trenvik::cli {

// The next line of standard input without its line end (LF or CR LF); empty at end of input.
std::optional<std::string> readStdinLine();

// Everything standard input still holds, byte for byte.
std::string readStdinRest();

// The whole file. Throws CliError (BadInput) naming the file and the system's reason.
std::string readInputFile(const std::filesystem::path& path);

} // namespace trenvik::cli
