#include "store/RecordLine.h"

#include "store/Field.h"

#include <algorithm>

namespace trenvik {

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';

// Where parsed fields go: field() starts the next one, append() adds bytes to it.
struct FieldList {
    RecordFields& fields;
    void field() { fields.emplace_back(); }
    void append(std::string_view bytes) { fields.back().append(bytes); }
};

// Never writes more than the line: each separator stands for at least one comma.
struct PackedFields {
    char* at;
    bool first = true;
    void field() {
        if (!first) {
            *at++ = RecordLine::PackedSeparator;
        }
        first = false;
    }
    void append(std::string_view bytes) {
        if (!bytes.empty()) {
            at = std::copy(bytes.begin(), bytes.end(), at);
        }
    }
};

struct FieldCounter {
    std::size_t count = 0;
    void field() { ++count; }
    void append(std::string_view) {}
};

// Takes the quoted field that starts at line[at]; returns the position right after its
// closing quote. A field with no closing quote takes the rest of the line.
template <class Sink> std::size_t TakeQuoted(std::string_view line, std::size_t at, Sink& sink) {
    sink.field();
    ++at;
    for (;;) {
        const std::size_t quote = line.find(Quote, at);
        if (quote == std::string_view::npos) {
            sink.append(line.substr(at));
            return line.size();
        }
        sink.append(line.substr(at, quote - at));
        // A doubled quote stands for one quote and the field goes on after it.
        if (quote + 1 >= line.size() || line[quote + 1] != Quote) {
            return quote + 1;
        }
        sink.append(line.substr(quote, 1));
        at = quote + 2;
    }
}

// Takes the unquoted field that starts at line[at]; returns the position of the comma
// that ends it, or the end of the line.
template <class Sink> std::size_t TakeUnquoted(std::string_view line, std::size_t at, Sink& sink) {
    std::size_t end = line.find(Comma, at);
    if (end == std::string_view::npos) {
        end = line.size();
    }
    sink.field();
    sink.append(line.substr(at, end - at));
    return end;
}

template <class Sink> std::size_t TakeField(std::string_view line, std::size_t at, Sink& sink) {
    if (at < line.size() && line[at] == Quote) {
        return TakeQuoted(line, at, sink);
    }
    return TakeUnquoted(line, at, sink);
}

template <class Sink> void Parse(std::string_view line, Sink& sink) {
    std::size_t at = TakeField(line, 0, sink);
    while (at < line.size()) {
        while (at < line.size() && line[at] == Comma) {
            ++at;
        }
        // Only a run of commas at the end of the line counts as a field.
        if (at == line.size()) {
            sink.field();
            break;
        }
        at = TakeField(line, at, sink);
    }
}

} // namespace

RecordFields RecordLine::parse(std::string_view line) {
    RecordFields fields;
    fields.reserve(FieldCount);
    FieldList sink{fields};
    Parse(line, sink);
    return fields;
}

void RecordLine::parsePacked(std::string_view line, std::string& packed) {
    packed.resize(line.size());
    packed.resize(parsePacked(line, packed.data()));
}

std::size_t RecordLine::parsePacked(std::string_view line, char* packed) {
    PackedFields sink{packed};
    Parse(line.substr(0, line.find(PackedSeparator)), sink);
    return static_cast<std::size_t>(sink.at - packed);
}

std::size_t RecordLine::fieldCount(std::string_view line) {
    FieldCounter sink;
    Parse(line.substr(0, line.find(PackedSeparator)), sink);
    return sink.count;
}

void RecordLine::writeField(std::string& line, std::string_view field) {
    line += Quote;
    for (std::size_t quote = field.find(Quote); quote != std::string_view::npos; quote = field.find(Quote)) {
        line.append(field.substr(0, quote + 1));
        line += Quote;
        field.remove_prefix(quote + 1);
    }
    line.append(field);
    line += Quote;
}

std::string RecordLine::write(const RecordFields& fields) {
    std::size_t size = fields.size() * 3;
    for (const std::string& field : fields) {
        size += field.size();
    }
    std::string line;
    line.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += Comma;
        }
        writeField(line, fields[i]);
    }
    return line;
}

std::span<const std::string_view> LineFields::fields(std::string_view line) {
    RecordLine::parsePacked(line, m_packed);
    m_fields.clear();
    RecordLine::forEachPackedField(m_packed, [this](std::string_view field) { m_fields.push_back(field); });
    return m_fields;
}

std::size_t RecordCount(const std::vector<std::string>& lines) {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return !line.empty(); }));
}

} // namespace trenvik
