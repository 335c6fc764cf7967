#pragma once

#include "cli/Arguments.h"

#include <string>
#include <string_view>
#include <vector>

namespace trenvik {
class RecordTable;
}

namespace trenvik::cli {

// A DBID given on the command line as the store's bytes. Throws CliError (BadInput) for one the code
// page cannot hold, which no record can have.
std::string StoredId(std::string_view utf8);

// Text to find as the store's bytes; refused as StoredId is.
std::string StoredText(std::string_view utf8);

// The store's records as the list shows them, once its password has opened it.
RecordTable ReadTable(const Invocation& invocation);

// Writes rows of table (in list order) as the invocation asks: all fields in the chosen format, or
// with --field, that field's text alone on a line of its own. Throws CliError (BadInput) for a field
// the output cannot hold, before anything is written.
void WriteRows(const Invocation& invocation, const RecordTable& table, const std::vector<int>& rows);

} // namespace trenvik::cli
