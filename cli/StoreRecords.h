#pragma once

#include "cli/Arguments.h"
#include "cli/TextTable.h"
#include "store/Field.h"
#include "store/RecordLine.h"
#include "store/StoreText.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// Throws CliError (BadInput) naming record (counted from 1) and field for a field that is not valid
// code page 932: as text it could only be written changed, and would not come back as it is stored.
// numbers: each field's number in the store, when they are not 1, 2, 3...
void RefuseUndecodable(std::size_t record, std::span<const std::string_view> fields,
                       std::span<const std::size_t> numbers = {});

// The code page bytes of record number (counted from 1). Throws CliError (BadInput) naming record and
// field for a record without exactly eight fields, a field holding a line break or NUL, or a character
// the code page cannot hold.
RecordFields EncodeRecord(std::size_t number, const QStringList& record, Encoding encoding = Encoding::Utf8);

// Store lines, one per record, refused as EncodeRecord refuses.
StringList EncodeRecords(const TextTable& table, Encoding encoding = Encoding::Utf8);

} // namespace trenvik::cli
