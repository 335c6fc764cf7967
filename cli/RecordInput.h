#pragma once

#include "cli/Arguments.h"
#include "cli/TextTable.h"

#include <string_view>

namespace trenvik::cli {

// The records of csv, tsv or json input as text (lines are never read as text). A first record that is exactly the
// list's eight headings, as export --header writes them, is a heading line a spreadsheet keeps: it is left out, and
// standard error says so. Throws CliError (BadInput) for malformed input.
TextTable ReadTextRecords(Format format, Encoding encoding, std::string_view input);

} // namespace trenvik::cli
