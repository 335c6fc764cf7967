#include "RecordRow.h"

#include <algorithm>
#include <limits>

namespace trenvik {

namespace {

// Typed rows come one at a time: packed where it is simplest, then kept in the arena.
std::string_view Packed(const RecordFields& fields, ByteArena& bytes) {
    std::string packed;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            packed.push_back(RecordLine::PackedSeparator);
        }
        packed += fields[i];
    }
    return bytes.keep(packed);
}

} // namespace

RecordRow::RecordRow(const RecordFields& fields, ByteArena& bytes) : RecordRow(Packed(fields, bytes)) {}

RecordRow::RecordRow(std::string_view packed)
    : m_packed(packed.data()), m_size(static_cast<std::uint32_t>(packed.size())) {
    // Only the part of the row whose positions fit in a byte.
    const std::string_view near = packed.substr(0, std::numeric_limits<std::uint8_t>::max());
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

RecordRow RecordRow::fromLine(std::string_view line, ByteArena& bytes) {
    // Parsed straight into the arena, which keeps only what the fields take: a line loses its
    // quotes on the way.
    const std::size_t size = RecordLine::parsePacked(line, bytes.room(line.size()));
    return RecordRow(bytes.keepWritten(size));
}

void RecordRows::addLine(std::string_view line) {
    if (!line.empty()) {
        list.push_back(RecordRow::fromLine(line, bytes));
    }
}

RecordRows RowsOfLines(const std::vector<std::string>& lines) {
    RecordRows rows;
    rows.list.reserve(lines.size());
    for (const std::string& line : lines) {
        rows.addLine(line);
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
        at = packed().find(RecordLine::PackedSeparator, at);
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
                                : packed().find(RecordLine::PackedSeparator, begin);
    return packed().substr(begin, end - begin);
}

RecordFields RecordRow::fields() const {
    RecordFields result;
    RecordLine::forEachPackedField(packed(), [&result](std::string_view field) { result.emplace_back(field); });
    return result;
}

void RecordRow::appendLine(std::string& line) const {
    bool first = true;
    RecordLine::forEachPackedField(packed(), [&](std::string_view field) {
        if (!first) {
            line += ',';
        }
        first = false;
        RecordLine::writeField(line, field);
    });
}

} // namespace trenvik
