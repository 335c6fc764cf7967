#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace trenvik::cli {

// Data for standard output, as bytes. Throws CliError when they cannot be written,
// so a truncated export never ends in success.
void WriteData(std::string_view bytes);

// A message line on standard error.
void PrintMessage(const QString& message);

// A line saying what was done, on standard error unless quiet.
void PrintSuccess(bool quiet, const QString& message);

// A warning line on standard error; the command goes on.
void PrintWarning(const QString& message);

} // namespace trenvik::cli
