#pragma once

#include "cli/Arguments.h"
#include "cli/RecordWriter.h"
#include "cli/TextTable.h"

#include <string>
#include <string_view>

namespace trenvik::cli {

// RFC 4180 in UTF-8 or code page 932: every field quoted, inner quotes doubled, CR LF after every record.
class CsvWriter final : public RecordWriter {
public:
    explicit CsvWriter(Encoding encoding = Encoding::Utf8) : m_encoding(encoding) {}

    void write(const QStringList& record, std::string& out) override;

private:
    Encoding m_encoding;
};

// RFC 4180, a lone LF also ending a record; quoted fields may hold commas, quotes and line breaks.
// Throws CliError (BadInput) naming the record for malformed input.
TextTable ReadCsv(std::string_view bytes, Encoding encoding = Encoding::Utf8);

} // namespace trenvik::cli
