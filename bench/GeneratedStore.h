#pragma once

#include "store/StoreText.h"

#include <cstddef>
#include <string>

namespace trenvik::bench {

// `records` record lines of about 100 bytes each: eight quoted fields mixing code page
// 932 Japanese and ASCII. The same count always gives the same lines, and a larger
// count begins with the lines of a smaller one.
StringList GeneratedLines(std::size_t records);

// Where the IDs of a store as users have them stand.
enum class IdOrder {
    Numeric, // "1" to records as they were added, which the list's DBID order is not
    Dbid,    // the same records in the order the list shows them
};

// `records` record lines as users' stores hold them, as GeneratedLines() gives, but with IDs
// "1", "2" ... "10" ... and an expiry field with a time of day after the date, as other
// programs and a heading sort and a save leave them.
StringList UsersLines(std::size_t records, IdOrder order);

// StoreText of GeneratedLines(records).
std::string GeneratedText(std::size_t records);

} // namespace trenvik::bench
