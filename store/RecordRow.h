#pragma once

#include "Field.h"
#include "RecordLine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// One row's fields packed into a single allocation, separated by a byte no stored
// line can hold, so that 100,000 rows stay close to the size of their text.
class RecordRow {
public:
    explicit RecordRow(const RecordFields& fields);
    // Reads a stored line straight into the packed form.
    static RecordRow fromLine(std::string_view line);

    // A field the row does not have reads as empty.
    std::string_view field(std::size_t index) const;
    RecordFields fields() const;
    // Appends the stored line of the row, as RecordLine::write makes it of fields().
    void appendLine(std::string& line) const;

private:
    explicit RecordRow(std::string packed);
    // Where field index starts in m_packed; npos when the row has no such field.
    std::size_t start(std::size_t index) const;

    // Where the fields after the first start in m_packed, so that a field is found without
    // reading those before it; 0 for a field the row lacks or that starts too far in for a byte.
    static constexpr std::size_t NotedStarts = FieldCount;

    std::string m_packed;
    std::array<std::uint8_t, NotedStarts> m_starts{};
};

// Adds the row of a stored line to rows; an empty line makes none.
void AddRowOfLine(std::vector<RecordRow>& rows, std::string_view line);

// The rows of stored lines, empty lines making none.
std::vector<RecordRow> RowsOfLines(const std::vector<std::string>& lines);

} // namespace trenvik
