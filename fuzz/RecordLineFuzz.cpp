// The record-line reader and writer: reading never fails on any line, a row read is
// written back as the same fields, the packed row the list keeps holds the same fields,
// and eight fields free of CR, LF and NUL survive a write, the store text's line split
// and a read.

#include "fuzz/FuzzCheck.h"

#include "store/Field.h"
#include "store/RecordLine.h"
#include "store/RecordRow.h"
#include "store/StoreText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace trenvik;

// The input cut at NUL bytes into the eight fields, without the bytes that end a line.
RecordFields EightFields(std::string_view bytes) {
    RecordFields fields(FieldCount);
    for (std::size_t i = 0; i < FieldCount && !bytes.empty(); ++i) {
        const std::size_t nul = bytes.find('\0');
        std::string& field = fields[i] = std::string(bytes.substr(0, nul));
        std::erase_if(field, [](char c) { return c == '\r' || c == '\n'; });
        bytes.remove_prefix(nul == std::string_view::npos ? bytes.size() : nul + 1);
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const RecordFields read = RecordLine::parse(bytes);
    fuzz::Check(RecordLine::parse(RecordLine::write(read)) == read, "a row read is written back unchanged");
    const std::string_view toNul = bytes.substr(0, bytes.find('\0'));
    ByteArena arena;
    fuzz::Check(RecordRow::fromLine(bytes, arena).fields() == RecordLine::parse(toNul),
                "a packed row reads as the fields");

    const RecordFields fields = EightFields(bytes);
    const StringList lines = SplitLines(StoreText({RecordLine::write(fields)}));
    fuzz::Check(lines.size() == 1, "a written record is one line of the store text");
    fuzz::Check(RecordLine::parse(lines.front()) == fields, "eight fields read back as written");
    return 0;
}
