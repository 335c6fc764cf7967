#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trenvik {

// A row as the list holds it: fields[0] is the DBID (the row's caption), the
// rest are its sub-fields in order. Rows made by the program have eight fields;
// rows read from other hands may have fewer or more.
using RecordFields = std::vector<std::string>;

struct RecordLine {
    // A stored line can never hold it, so it can separate fields packed in one string.
    static constexpr char PackedSeparator = '\0';

    // The fields of a stored line as the record list has always read them: quoted or bare
    // fields, a run of commas separating as one comma, a doubled quote inside quotes standing
    // for one. Never fails, so that a line written by other hands still shows.
    static RecordFields parse(std::string_view line);
    // The same fields in packed, in place of what it held, separated by PackedSeparator. A NUL
    // ends the line.
    static void parsePacked(std::string_view line, std::string& packed);
    // The same into room for line.size() bytes, never more; returns how many were written.
    static std::size_t parsePacked(std::string_view line, char* packed);
    // How many fields parsePacked() takes out of line, without taking them: a NUL ends the line.
    static std::size_t fieldCount(std::string_view line);
    // Each field quoted, inner quotes doubled, joined by commas.
    static std::string write(const RecordFields& fields);
    // Appends one field as write() puts it, without a comma.
    static void writeField(std::string& line, std::string_view field);

    // Hands each field of a packed row to visit, in order.
    template <class Visit> static void forEachPackedField(std::string_view packed, Visit visit) {
        for (;;) {
            const auto end = packed.find(PackedSeparator);
            visit(packed.substr(0, end));
            if (end == std::string_view::npos) {
                return;
            }
            packed.remove_prefix(end + 1);
        }
    }
};

// Reads the fields of one stored line after another as the list window does, without a copy of
// each field: what a pass over a million records would spend most of its time on.
class LineFields {
public:
    // The fields of line, valid until the next call.
    std::span<const std::string_view> fields(std::string_view line);

private:
    std::string m_packed;
    std::vector<std::string_view> m_fields;
};

// How many records lines hold: the list makes none of an empty line.
std::size_t RecordCount(const std::vector<std::string>& lines);

} // namespace trenvik
