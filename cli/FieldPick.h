#pragma once

#include "store/Field.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace trenvik::cli {

// The fields an output writes of each stored record, with the numbers they have in the store, for
// messages. A field a short row lacks is empty, as the list shows it.
class FieldPick {
public:
    // None: every field of each record as it has them.
    explicit FieldPick(const std::optional<std::vector<Field>>& chosen);

    // The picked fields of all, valid until the next call.
    std::span<const std::string_view> of(std::span<const std::string_view> all);
    // The numbers in the store (from 1) of what the last call gave.
    std::span<const std::size_t> numbers() const { return m_numbers; }

private:
    std::optional<std::vector<Field>> m_chosen;
    std::vector<std::string_view> m_fields;
    std::vector<std::size_t> m_numbers;
};

} // namespace trenvik::cli
