#pragma once

#include "cli/Arguments.h"
#include "cli/RecordWriter.h"
#include "cli/TextTable.h"

#include <cstddef>
#include <span>

#include <string>
#include <string_view>

namespace trenvik::cli {

// Tab-separated text in UTF-8 or code page 932, lineEnd after every record. A tab or line break inside a field
// has no form here: it is refused, never written.
class TsvWriter final : public RecordWriter {
public:
    explicit TsvWriter(std::string_view lineEnd = "\n", Encoding encoding = Encoding::Utf8)
        : m_lineEnd(lineEnd), m_encoding(encoding) {}

    // Throws CliError (BadInput) naming record (counted from 1) and field for a field that has no form here;
    // numbers: each field's number in the store, when they are not 1, 2, 3...
    static void check(std::size_t record, const QStringList& fields, std::span<const std::size_t> numbers = {});
    // Refuses as check does.
    void write(const QStringList& record, std::string& out) override;

private:
    std::string_view m_lineEnd;
    Encoding m_encoding;
    std::size_t m_written = 0;
};

// Every line a record (CR LF or LF), its fields split at every tab; nothing is unquoted or unescaped.
TextTable ReadTsv(std::string_view bytes, Encoding encoding = Encoding::Utf8);

} // namespace trenvik::cli
