#pragma once

#include "TextTable.h"

#include <string>
#include <string_view>

namespace trenvik::cli {

// Tab-separated text in UTF-8, CR LF after every record. A tab or line break inside a field
// has no form here: it is refused (CliError, BadInput, naming record and field), never written.
std::string writeTsv(const TextTable& table);

// Every line a record (CR LF or LF), its fields split at every tab; nothing is unquoted or unescaped.
TextTable readTsv(std::string_view utf8);

} // namespace trenvik::cli
