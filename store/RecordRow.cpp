#include "RecordRow.h"

namespace trenvik {

RecordRow::RecordRow(const RecordFields& fields) {
    std::size_t size = fields.size();
    for (const auto& f : fields) {
        size += f.size();
    }
    m_packed.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            m_packed.push_back(RecordLine::PackedSeparator);
        }
        m_packed += fields[i];
    }
}

RecordRow RecordRow::fromLine(std::string_view line) {
    return RecordRow(RecordLine::parsePacked(line));
}

std::string_view RecordRow::field(std::size_t index) const {
    std::string_view rest(m_packed);
    for (; index > 0; --index) {
        const auto end = rest.find(RecordLine::PackedSeparator);
        if (end == std::string_view::npos) {
            return {};
        }
        rest.remove_prefix(end + 1);
    }
    return rest.substr(0, rest.find(RecordLine::PackedSeparator));
}

RecordFields RecordRow::fields() const {
    RecordFields result;
    std::string_view rest(m_packed);
    for (;;) {
        const auto end = rest.find(RecordLine::PackedSeparator);
        result.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) {
            return result;
        }
        rest.remove_prefix(end + 1);
    }
}

} // namespace trenvik
