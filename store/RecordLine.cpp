#include "RecordLine.h"

namespace trenvik {

namespace {

constexpr char Quote = '"';
constexpr char Comma = ',';

// Takes the quoted field that starts at line[at]; returns the position right after its
// closing quote. A field with no closing quote takes the rest of the line.
std::size_t TakeQuoted(std::string_view line, std::size_t at, RecordFields& fields) {
    ++at;
    std::size_t quote = line.find(Quote, at);
    if (quote == std::string_view::npos) {
        fields.emplace_back(line.substr(at));
        return line.size();
    }
    std::string& field = fields.emplace_back(line.substr(at, quote - at));
    // Each doubled quote stands for one quote and the field goes on after it.
    while (quote + 1 < line.size() && line[quote + 1] == Quote) {
        at = quote + 2;
        quote = line.find(Quote, at);
        field += Quote;
        if (quote == std::string_view::npos) {
            field.append(line.substr(at));
            return line.size();
        }
        field.append(line.substr(at, quote - at));
    }
    return quote + 1;
}

// Takes the unquoted field that starts at line[at]; returns the position of the comma
// that ends it, or the end of the line.
std::size_t TakeUnquoted(std::string_view line, std::size_t at, RecordFields& fields) {
    std::size_t end = line.find(Comma, at);
    if (end == std::string_view::npos)
        end = line.size();
    fields.emplace_back(line.substr(at, end - at));
    return end;
}

std::size_t TakeField(std::string_view line, std::size_t at, RecordFields& fields) {
    if (at < line.size() && line[at] == Quote)
        return TakeQuoted(line, at, fields);
    return TakeUnquoted(line, at, fields);
}

} // namespace

RecordFields RecordLine::parse(std::string_view line) {
    RecordFields fields;
    fields.reserve(8);
    std::size_t at = TakeField(line, 0, fields);
    while (at < line.size()) {
        while (at < line.size() && line[at] == Comma)
            ++at;
        // Only a run of commas at the end of the line counts as a field.
        if (at == line.size()) {
            fields.emplace_back();
            break;
        }
        at = TakeField(line, at, fields);
    }
    return fields;
}

std::string RecordLine::write(const RecordFields& fields) {
    std::size_t size = fields.size() * 3;
    for (const std::string& field : fields)
        size += field.size();
    std::string line;
    line.reserve(size);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += Comma;
        line += Quote;
        for (char c : fields[i]) {
            if (c == Quote)
                line += Quote;
            line += c;
        }
        line += Quote;
    }
    return line;
}

} // namespace trenvik
