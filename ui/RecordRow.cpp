/*
 * Packs a row's fields into one string with a NUL between neighbours and finds them again by
 * scanning for those NULs. A field that itself held a NUL would read back as two.
 */
#include "RecordRow.h"

#include <algorithm>

namespace trenvik {

RecordRow::RecordRow(const RecordFields& fields) {
    // One byte a field for separators, one more than needed: "a" and "bc" reserve 5 and fill 4.
    std::size_t size = fields.size();
    for (const auto& f : fields) {
        size += f.size();
    }
    m_packed.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            m_packed.push_back('\0');
        }
        m_packed += fields[i];
    }
}

std::size_t RecordRow::fieldCount() const {
    return static_cast<std::size_t>(std::count(m_packed.begin(), m_packed.end(), '\0')) + 1;
}

std::string_view RecordRow::field(std::size_t index) const {
    std::string_view rest(m_packed);
    for (; index > 0; --index) {
        const auto end = rest.find('\0');
        if (end == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(end + 1);
    }
    // The last field has no NUL after it; npos then takes all that remains.
    return rest.substr(0, rest.find('\0'));
}

RecordFields RecordRow::fields() const {
    RecordFields result;
    std::string_view rest(m_packed);
    for (;;) {
        const auto end = rest.find('\0');
        result.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            return result;
        }
        rest.remove_prefix(end + 1);
    }
}

} // namespace trenvik
