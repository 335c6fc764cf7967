#pragma once

#include "RecordLine.h"
#include "StoreText.h"
#include "TextTable.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace trenvik::cli {

// A record as the program makes it: DBID and its seven sub-fields.
inline constexpr std::size_t RecordFieldCount = 8;

// Told of a field (record and field counted from 1) that is not valid code page 932.
using InvalidFieldReport = std::function<void(std::size_t record, std::size_t field)>;

struct StoredRecord {
    std::size_t line; // counted from 1
    RecordFields fields;
};

// The records the list window shows: every non-empty line, parsed.
std::vector<StoredRecord> storedRecords(const StringList& lines);

// Each field as Unicode text; one that is not valid code page 932 gets U+FFFD where it fails.
TextTable decodeRecords(const std::vector<StoredRecord>& records, const InvalidFieldReport& report);

// Store lines, one per record. Throws CliError (BadInput) naming record and field for a record without
// exactly eight fields, a field holding a line break or NUL, or a character the code page cannot hold.
StringList encodeRecords(const TextTable& table);

} // namespace trenvik::cli
