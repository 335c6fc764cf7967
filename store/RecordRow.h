#pragma once

#include "store/ByteArena.h"
#include "store/Field.h"
#include "store/RecordLine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// One row's fields packed into bytes an arena keeps, separated by a byte no stored line can
// hold, so that a million rows stay close to the size of their text. A row is a view: it is
// good while the arena lives, and copying it copies no bytes.
class RecordRow {
public:
    RecordRow(const RecordFields& fields, ByteArena& bytes);
    // Reads a stored line straight into the packed form.
    static RecordRow fromLine(std::string_view line, ByteArena& bytes);

    // A field the row does not have reads as empty.
    std::string_view field(std::size_t index) const;
    RecordFields fields() const;
    // Appends the stored line of the row, as RecordLine::write makes it of fields().
    void appendLine(std::string& line) const;

private:
    // A row at least this long keeps where each field the list shows starts, just before its
    // bytes: searching for a field would read megabytes each time its cell is painted.
    static constexpr std::size_t LongRow = std::size_t{1} << 16;
    static constexpr std::size_t KeptStarts = FieldCount + 1;
    using Starts = std::array<std::uint32_t, KeptStarts>;
    static constexpr std::size_t StartsBytes = sizeof(Starts);
    static constexpr std::uint32_t NoStart = UINT32_MAX;
    // Marks a long row in m_size, whose top bit no store's text reaches.
    static constexpr std::uint32_t LongMark = std::uint32_t{1} << 31;

    // packed is kept in an arena; when isLong, its Starts lie just before it.
    RecordRow(std::string_view packed, bool isLong);
    // The row write packs into room for at most `most` bytes from the arena, returning how many
    // it wrote; a long row's starts go before them.
    template <typename Write> static RecordRow pack(std::size_t most, ByteArena& bytes, Write write);
    // The row of the size packed bytes just written to room, after StartsBytes when isLong.
    static RecordRow keep(char* room, bool isLong, std::size_t size, ByteArena& bytes);
    bool isLong() const { return (m_size & LongMark) != 0; }
    Starts keptStarts() const;
    std::string_view packed() const { return {m_packed, m_size & ~LongMark}; }
    // Where field index starts in the packed bytes; npos when the row has no such field.
    std::size_t start(std::size_t index) const;

    // Where the next few fields start in the packed bytes, so that a field is found without
    // reading all those before it; 0 for a field the row lacks or that starts too far in for a
    // byte. As many as fill the row out to 16 bytes: later fields are a short search away.
    static constexpr std::size_t NotedStarts = 4;

    // A row's bytes are part of a store's text, which is far below 4 GiB.
    const char* m_packed;
    std::uint32_t m_size;
    std::array<std::uint8_t, NotedStarts> m_starts{};
};
static_assert(sizeof(void*) != 8 || sizeof(RecordRow) == 16, "a million rows cost 16 MB beside their bytes");

// Rows with the bytes they view, handed on together.
struct RecordRows {
    ByteArena bytes;
    std::vector<RecordRow> list;

    // Adds the row of a stored line; an empty line makes none.
    void addLine(std::string_view line);
};

// The rows of stored lines, empty lines making none.
RecordRows RowsOfLines(const std::vector<std::string>& lines);

} // namespace trenvik
