#include "store/RecordRow.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace trenvik {

namespace {

// Typed rows come one at a time: packed where it is simplest, then kept in the arena.
std::string Packed(const RecordFields& fields) {
    std::string packed;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            packed.push_back(RecordLine::PackedSeparator);
        }
        packed += fields[i];
    }
    return packed;
}

} // namespace

RecordRow::RecordRow(const RecordFields& fields, ByteArena& bytes)
    : RecordRow([&] {
          const std::string packed = Packed(fields);
          return pack(packed.size(), bytes, [&packed](char* to) {
              std::copy_n(packed.data(), packed.size(), to);
              return packed.size();
          });
      }()) {}

// The layout is chosen from most, an upper bound, because the writer needs its place before the
// real size is known; a row marked long may therefore turn out shorter than LongRow.
template <typename Write> RecordRow RecordRow::pack(std::size_t most, ByteArena& bytes, Write write) {
    const bool isLong = most >= LongRow;
    char* room = bytes.room((isLong ? StartsBytes : 0) + most);
    return keep(room, isLong, write(room + (isLong ? StartsBytes : 0)), bytes);
}

RecordRow RecordRow::keep(char* room, bool isLong, std::size_t size, ByteArena& bytes) {
    if (!isLong) {
        return RecordRow(bytes.keepWritten(size), false);
    }
    const std::string_view packed(room + StartsBytes, size);
    Starts starts;
    // Entries past the last field stay NoStart. A row of the fields ab and c gets 0 and 3, the
    // separator being at 2.
    starts.fill(NoStart);
    std::size_t at = 0;
    for (std::uint32_t& start : starts) {
        start = static_cast<std::uint32_t>(at);
        at = packed.find(RecordLine::PackedSeparator, at);
        if (at == std::string_view::npos) {
            break;
        }
        ++at;
    }
    std::memcpy(room, starts.data(), StartsBytes);
    return RecordRow(bytes.keepWritten(StartsBytes + size).substr(StartsBytes), true);
}

// Only for long rows: the bytes before any other row are not a table of its own. Copying them out
// avoids relying on their alignment.
RecordRow::Starts RecordRow::keptStarts() const {
    Starts starts;
    std::memcpy(starts.data(), m_packed - StartsBytes, StartsBytes);
    return starts;
}

RecordRow::RecordRow(std::string_view packed, bool isLong)
    : m_packed(packed.data()), m_size(static_cast<std::uint32_t>(packed.size()) | (isLong ? LongMark : 0)) {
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
    return pack(line.size(), bytes, [line](char* to) { return RecordLine::parsePacked(line, to); });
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
        // Empty lines add no row, so a row's index can be lower than its line's.
        rows.addLine(line);
    }
    return rows;
}

std::size_t RecordRow::start(std::size_t index) const {
    std::size_t known = 0;
    std::size_t at = 0;
    if (isLong()) {
        // A field beyond the table is searched for from the table's last entry; NoStart there
        // means the row has fewer fields.
        known = std::min(index, KeptStarts - 1);
        const std::uint32_t kept = keptStarts()[known];
        if (kept == NoStart) {
            return std::string::npos;
        }
        at = kept;
    } else {
        // From the nearest noted start, past the separators left: only rows of many fields have any.
        known = std::min(index, NotedStarts);
        // m_starts[known - 1] is the start of field known; field 0 needs no note, as it starts at
        // 0.
        while (known > 0 && m_starts[known - 1] == 0) {
            --known;
        }
        at = known == 0 ? 0 : m_starts[known - 1];
    }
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
    // A field ends one byte before the next one starts: with starts 0 and 3, field 0 ends at 2.
    std::size_t end = std::string::npos;
    if (isLong() && index + 1 < KeptStarts) {
        const std::uint32_t next = keptStarts()[index + 1];
        end = next == NoStart ? packed().size() : next - std::size_t{1};
    } else if (!isLong() && index < NotedStarts && m_starts[index] != 0) {
        end = m_starts[index] - std::size_t{1};
    } else {
        // If no separator follows, end is npos and substr cuts the length down to what the row
        // still holds.
        end = packed().find(RecordLine::PackedSeparator, begin);
    }
    return packed().substr(begin, end - begin);
}

RecordFields RecordRow::fields() const {
    RecordFields result;
    RecordLine::forEachPackedField(packed(), [&result](std::string_view field) { result.emplace_back(field); });
    return result;
}

// Adds to what line already holds. Every field comes out quoted, so a row read from a,,b is
// written as "a","b".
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
