#include "RecordExchange.h"

#include "Console.h"
#include "CsvFormat.h"
#include "JsonFormat.h"
#include "LinesFormat.h"
#include "TsvFormat.h"

#include <memory>

namespace trenvik::cli {

namespace {

// Visits each record (a non-empty line) with its number, counted from 1, and its fields.
template <class Visit> void forEachRecord(std::span<const std::string_view> lines, Visit visit) {
    FieldReader reader;
    std::size_t record = 0;
    for (const std::string_view line : lines) {
        if (!line.empty()) {
            visit(++record, reader.fields(line));
        }
    }
}

std::unique_ptr<RecordWriter> textWriterFor(Format format) {
    switch (format) {
    case Format::Tsv:
        return std::make_unique<TsvWriter>();
    case Format::Json:
        return std::make_unique<JsonWriter>();
    case Format::Csv:
    case Format::Lines: // written as stored, never as text
        break;
    }
    return std::make_unique<CsvWriter>();
}

void writeLines(std::span<const std::string_view> lines, DataBuffer& out) {
    for (const std::string_view line : lines) {
        out.text().append(line).append("\r\n");
        out.writeWhenFull();
    }
}

void writeText(Format format, std::span<const std::string_view> lines, DataBuffer& out) {
    // Every refusal comes before the first byte, so that a refused export writes nothing; one the
    // code page makes comes first wherever it lies, as the records are text before they are a format.
    forEachRecord(lines, refuseUndecodable);
    if (format == Format::Tsv) {
        forEachRecord(lines, [](std::size_t record, std::span<const std::string_view> fields) {
            TsvWriter::check(record, decodeFields(fields));
        });
    }
    const std::unique_ptr<RecordWriter> writer = textWriterFor(format);
    forEachRecord(lines, [&](std::size_t, std::span<const std::string_view> fields) {
        writer->write(decodeFields(fields), out.text());
        out.writeWhenFull();
    });
    writer->finish(out.text());
}

} // namespace

void exportRecords(Format format, std::span<const std::string_view> lines) {
    DataBuffer out;
    if (format == Format::Lines) {
        writeLines(lines, out);
    } else {
        writeText(format, lines, out);
    }
    out.flush();
}

StringList importRecords(Format format, std::string_view input) {
    switch (format) {
    case Format::Csv:
        return encodeRecords(readCsv(input));
    case Format::Tsv:
        return encodeRecords(readTsv(input));
    case Format::Json:
        return encodeRecords(readJson(input));
    case Format::Lines:
        return readLines(input);
    }
    return {};
}

} // namespace trenvik::cli
