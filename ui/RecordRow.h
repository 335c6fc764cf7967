#pragma once

#include "RecordLine.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace trenvik {

// One row's fields packed into a single allocation, NUL-separated: a store
// line can never hold a NUL, and 100,000 rows stay close to the text's size.
class RecordRow {
public:
    explicit RecordRow(const RecordFields& fields);

    std::size_t fieldCount() const;
    // A field the row does not have reads as empty.
    std::string_view field(std::size_t index) const;
    RecordFields fields() const;

private:
    std::string m_packed;
};

} // namespace trenvik
