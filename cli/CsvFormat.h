#pragma once

#include "TextTable.h"

#include <string>
#include <string_view>

namespace trenvik::cli {

// RFC 4180 in UTF-8: every field quoted, inner quotes doubled, CR LF after every record.
std::string writeCsv(const TextTable& table);

// RFC 4180, a lone LF also ending a record; quoted fields may hold commas, quotes and line breaks.
// Throws CliError (BadInput) naming the record for malformed input.
TextTable readCsv(std::string_view utf8);

} // namespace trenvik::cli
