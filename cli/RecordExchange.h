#pragma once

#include "cli/Arguments.h"
#include "cli/RecordOutput.h"
#include "cli/StoreRecords.h"

#include <span>
#include <string_view>

namespace trenvik::cli {

// Writes the store's lines to standard output or output's file, as output says: lines as stored, or the records as
// text. Throws CliError (BadInput) for a field the format cannot hold, before anything is written.
void ExportRecords(const RecordOutput& output, std::span<const std::string_view> lines);

// Store lines from input in the chosen format and encoding. Throws CliError (BadInput) on any refusal.
StringList ImportRecords(Format format, Encoding encoding, std::string_view input);

} // namespace trenvik::cli
