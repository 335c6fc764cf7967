#pragma once

#include "cli/RecordWriter.h"
#include "cli/TextTable.h"

#include <string>
#include <string_view>

namespace trenvik::cli {

// An array of records, each an array of its fields as strings; one record a line, UTF-8, each line
// ended by lineEnd.
class JsonWriter final : public RecordWriter {
public:
    explicit JsonWriter(std::string_view lineEnd = "\n") : m_lineEnd(lineEnd) {}

    void write(const QStringList& record, std::string& out) override;
    void finish(std::string& out) override;

private:
    std::string_view m_lineEnd;
    bool m_any = false;
};

// Any JSON of that shape. Throws CliError (BadInput) for malformed JSON or another shape,
// naming the record and field where one is at fault.
TextTable ReadJson(std::string_view utf8);

} // namespace trenvik::cli
