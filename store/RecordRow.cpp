#include "RecordRow.h"

#include <limits>

namespace trenvik {

namespace {

std::string Packed(const RecordFields& fields) {
    std::size_t size = fields.size();
    for (const auto& f : fields) {
        size += f.size();
    }
    std::string packed;
    packed.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            packed.push_back(RecordLine::PackedSeparator);
        }
        packed += fields[i];
    }
    return packed;
}

} // namespace

RecordRow::RecordRow(const RecordFields& fields) : RecordRow(Packed(fields)) {}

RecordRow::RecordRow(std::string packed) : m_packed(std::move(packed)) {
    // Only the part of the row whose positions fit in a byte.
    const std::string_view near = std::string_view(m_packed).substr(0, std::numeric_limits<std::uint8_t>::max());
    std::size_t at = 0;
    for (std::uint8_t& start : m_starts) {
        const std::size_t separator = near.find(RecordLine::PackedSeparator, at);
        if (separator == std::string_view::npos) {
            return;
        }
        at = separator + 1;
        start = static_cast<std::uint8_t>(at);
    }
}

RecordRow RecordRow::fromLine(std::string_view line) {
    // Parsed where there is room, then kept in an allocation of its own size: a line loses its
    // quotes on the way, and the rows' bytes are most of what an open store costs.
    thread_local std::string parsed;
    RecordLine::parsePacked(line, parsed);
    return RecordRow(std::string(parsed));
}

void AddRowOfLine(std::vector<RecordRow>& rows, std::string_view line) {
    if (!line.empty()) {
        rows.push_back(RecordRow::fromLine(line));
    }
}

std::vector<RecordRow> RowsOfLines(const std::vector<std::string>& lines) {
    std::vector<RecordRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        AddRowOfLine(rows, line);
    }
    return rows;
}

std::size_t RecordRow::start(std::size_t index) const {
    // From the nearest noted start, past the separators left: only long rows have any.
    std::size_t known = std::min(index, NotedStarts);
    while (known > 0 && m_starts[known - 1] == 0) {
        --known;
    }
    std::size_t at = known == 0 ? 0 : m_starts[known - 1];
    for (; known < index; ++known) {
        at = m_packed.find(RecordLine::PackedSeparator, at);
        if (at == std::string::npos) {
            return at;
        }
        ++at;
    }
    return at;
}

std::string_view RecordRow::field(std::size_t index) const {
    const std::size_t begin = start(index);
    if (begin == std::string::npos) {
        return {};
    }
    const std::size_t end = index < NotedStarts && m_starts[index] != 0
                                ? m_starts[index] - std::size_t{1}
                                : m_packed.find(RecordLine::PackedSeparator, begin);
    return std::string_view(m_packed).substr(begin, end - begin);
}

RecordFields RecordRow::fields() const {
    RecordFields result;
    RecordLine::forEachPackedField(m_packed, [&result](std::string_view field) { result.emplace_back(field); });
    return result;
}

void RecordRow::appendLine(std::string& line) const {
    bool first = true;
    RecordLine::forEachPackedField(m_packed, [&](std::string_view field) {
        if (!first) {
            line += ',';
        }
        first = false;
        RecordLine::writeField(line, field);
    });
}

} // namespace trenvik
