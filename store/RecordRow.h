#pragma once

#include "RecordLine.h"

#include <cstddef>
#include <string>
#include <string_view>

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

private:
    explicit RecordRow(std::string packed) : m_packed(std::move(packed)) {}

    std::string m_packed;
};

} // namespace trenvik
