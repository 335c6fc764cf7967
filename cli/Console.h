#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace trenvik::cli {

// Data for standard output, as bytes. Throws CliError when they cannot be written,
// so a truncated export never ends in success.
void writeData(std::string_view bytes);

// A message line on standard error.
void printMessage(const QString& message);

// A line saying what was done, on standard error unless quiet.
void printSuccess(bool quiet, const QString& message);

// A warning line on standard error; the command goes on.
void printWarning(const QString& message);

} // namespace trenvik::cli
