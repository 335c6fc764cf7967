#pragma once

#include "RecordWriter.h"
#include "TextTable.h"

#include <cstddef>

#include <string>
#include <string_view>

namespace trenvik::cli {

// Tab-separated text in UTF-8, CR LF after every record. A tab or line break inside a field
// has no form here: it is refused, never written.
class TsvWriter final : public RecordWriter {
public:
    // Throws CliError (BadInput) naming record (counted from 1) and field for a field that has no form here.
    static void check(std::size_t record, const QStringList& fields);
    // Refuses as check does.
    void write(const QStringList& record, std::string& out) override;

private:
    std::size_t m_written = 0;
};

// Every line a record (CR LF or LF), its fields split at every tab; nothing is unquoted or unescaped.
TextTable readTsv(std::string_view utf8);

} // namespace trenvik::cli
