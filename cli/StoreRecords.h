#pragma once

#include "Field.h"
#include "RecordLine.h"
#include "StoreText.h"
#include "TextTable.h"

#include <cstddef>
#include <vector>

namespace trenvik::cli {

struct StoredRecord {
    std::size_t line; // counted from 1
    RecordFields fields;
};

// The records the list window shows: every non-empty line, parsed.
std::vector<StoredRecord> storedRecords(const StringList& lines);

// Each field as Unicode text. Throws CliError (BadInput) naming record and field for a field that is not
// valid code page 932: as text it could only be written changed, and would not come back as it is stored.
TextTable decodeRecords(const std::vector<StoredRecord>& records);

// Store lines, one per record. Throws CliError (BadInput) naming record and field for a record without
// exactly eight fields, a field holding a line break or NUL, or a character the code page cannot hold.
StringList encodeRecords(const TextTable& table);

} // namespace trenvik::cli
