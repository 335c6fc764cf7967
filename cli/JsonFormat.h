#pragma once

#include "cli/RecordWriter.h"
#include "cli/TextTable.h"
#include "store/Field.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// An array of records, each an object of its fields as strings keyed by their English names
// ({"id": "A001", "expiry": "2027/01/31"}) in the order written; one record a line, UTF-8, each
// line ended by lineEnd. The record's fields are those chosen, in that order, or (none chosen)
// every field the record has, a field past the eighth keyed by its number.
class JsonWriter final : public RecordWriter {
public:
    explicit JsonWriter(std::optional<std::vector<Field>> fields = std::nullopt, std::string_view lineEnd = "\n")
        : m_fields(std::move(fields)), m_lineEnd(lineEnd) {}

    void write(const QStringList& record, std::string& out) override;
    void finish(std::string& out) override;

private:
    std::string keyOf(std::size_t column) const;

    std::optional<std::vector<Field>> m_fields;
    std::string_view m_lineEnd;
    bool m_any = false;
};

// An array of records, each an object naming every one of the eight fields once (by any name
// FieldNamed takes), or an array of fields in their order as 1.1.0 wrote them; records of eight
// fields in field order for objects. Throws CliError (BadInput) for malformed JSON or another
// shape, naming the record and field where one is at fault.
TextTable ReadJson(std::string_view utf8);

} // namespace trenvik::cli
