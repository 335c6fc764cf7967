#pragma once

#include "cli/Arguments.h"
#include "cli/ListedRecords.h"

#include <QLocale>

#include <string_view>
#include <vector>

namespace trenvik::cli {

// The records add takes from input in format and encoding, each checked as the edit dialog checks a record typed
// into it (a DBID that is there and not taken, a date and a count that convert) and with quotes and
// commas taken out of the same fields. A DBID is taken when listed holds it or an earlier record of
// input has it, before or after its quotes and commas are taken out. Throws CliError (BadInput)
// naming the record for the first refusal, and for input without records.
std::vector<RecordFields> NewRecords(Format format, Encoding encoding, std::string_view input,
                                     const ListedRecords& listed, const QLocale& dateLocale);

} // namespace trenvik::cli
