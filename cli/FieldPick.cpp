/*
 * Collects views of a record's fields and their store numbers in two parallel vectors that each
 * call refills.
 */
#include "cli/FieldPick.h"

namespace trenvik::cli {

FieldPick::FieldPick(const std::optional<std::vector<Field>>& chosen) : m_chosen(chosen) {}

std::span<const std::string_view> FieldPick::of(std::span<const std::string_view> all) {
    m_fields.clear();
    m_numbers.clear();
    if (!m_chosen) {
        m_fields.assign(all.begin(), all.end());
        for (std::size_t i = 0; i < all.size(); ++i) {
            m_numbers.push_back(i + 1);
        }
        return m_fields;
    }
    for (const Field field : *m_chosen) {
        const std::size_t i = IndexOf(field);
        // If a row has five fields and the eighth is chosen, i is 7: an empty view stands in and 8
        // is still recorded.
        m_fields.push_back(i < all.size() ? all[i] : std::string_view());
        m_numbers.push_back(i + 1);
    }
    return m_fields;
}

} // namespace trenvik::cli
