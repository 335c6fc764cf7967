#pragma once

#include "Arguments.h"
#include "StoreRecords.h"

#include <string>
#include <string_view>

namespace trenvik::cli {

// The store's lines in the chosen format: lines as stored, or the records as text.
// Throws CliError (BadInput) for a field the format cannot hold.
std::string exportRecords(Format format, const StringList& lines);

// Store lines from input in the chosen format. Throws CliError (BadInput) on any refusal.
StringList importRecords(Format format, std::string_view input);

} // namespace trenvik::cli
