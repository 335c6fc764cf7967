/*
 * Converts between the store's lines and what a user exports or imports. An export either appends
 * the lines as bytes or splits them into fields, turns those into text and hands them to the
 * writer for the format; both routes fill the one buffer of a DataOutput, which is flushed as it
 * fills and finished last. An import goes the other way, through a table of text unless the input
 * is already store lines.
 */
#include "cli/RecordExchange.h"

#include "cli/CsvFormat.h"
#include "cli/DataOutput.h"
#include "cli/FieldPick.h"
#include "cli/Headings.h"
#include "cli/JsonFormat.h"
#include "cli/LinesFormat.h"
#include "cli/RecordInput.h"
#include "cli/TextEncoding.h"
#include "cli/TsvFormat.h"

#include <memory>

namespace trenvik::cli {

namespace {

// Visits each record (a non-empty line) with its number, counted from 1, and the fields output
// picks of it, with their numbers in the store.
template <class Visit>
void ForEachRecord(const RecordOutput& output, std::span<const std::string_view> lines, Visit visit) {
    LineFields reader;
    FieldPick pick(output.fields);
    std::size_t record = 0;
    for (const std::string_view line : lines) {
        if (!line.empty()) {
            // Empty lines are passed over without using up a number: for "a", "", "b" the visits
            // are numbered 1 and 2.
            const std::span<const std::string_view> fields = pick.of(reader.fields(line));
            visit(++record, fields, pick.numbers());
        }
    }
}

std::unique_ptr<RecordWriter> TextWriterFor(const RecordOutput& output) {
    const std::string_view lineEnd = output.crlf ? "\r\n" : "\n";
    switch (output.format) {
    case Format::Tsv:
        return std::make_unique<TsvWriter>(lineEnd, output.encoding);
    case Format::Json:
        return std::make_unique<JsonWriter>(output.fields, lineEnd);
    case Format::Csv:
    case Format::Lines: // written as stored, never as text
        break;
    }
    // Csv ends up here, and its writer is given no line end, so crlf has no effect on it.
    return std::make_unique<CsvWriter>(output.encoding);
}

QStringList TextOf(std::span<const std::string_view> fields, Encoding encoding) {
    QStringList text;
    text.reserve(static_cast<qsizetype>(fields.size()));
    for (const std::string_view field : fields) {
        text.append(OutputText(field, encoding));
    }
    return text;
}

void WriteLines(const RecordOutput& output, std::span<const std::string_view> lines, DataOutput& out) {
    if (!output.fields) {
        // Without picked fields the lines are not parsed at all, so even empty ones are written,
        // whereas the loop below skips them.
        for (const std::string_view line : lines) {
            out.text().append(line).append("\r\n");
            out.writeWhenFull();
        }
        return;
    }
    ForEachRecord(output, lines, [&](std::size_t, std::span<const std::string_view> fields, auto) {
        out.text().append(RecordLine::write(RecordFields(fields.begin(), fields.end()))).append("\r\n");
        out.writeWhenFull();
    });
}

void WriteText(const RecordOutput& output, std::span<const std::string_view> lines, DataOutput& out) {
    // Every refusal comes before the first byte, so that a refused export writes nothing; one the
    // code page makes comes first wherever it lies, as the records are text before they are a format.
    ForEachRecord(output, lines, RefuseUndecodable);
    if (output.format == Format::Tsv) {
        ForEachRecord(
            output, lines,
            [&](std::size_t record, std::span<const std::string_view> fields, std::span<const std::size_t> numbers) {
                // This needs a pass of its own: by the time the writing pass met a bad record,
                // earlier ones could already have left the buffer.
                TsvWriter::check(record, TextOf(fields, output.encoding), numbers);
            });
    }
    const std::unique_ptr<RecordWriter> writer = TextWriterFor(output);
    if (output.header) {
        writer->write(HeadingsOf(output.fields, output.encoding), out.text());
    }
    ForEachRecord(output, lines, [&](std::size_t, std::span<const std::string_view> fields, auto) {
        writer->write(TextOf(fields, output.encoding), out.text());
        out.writeWhenFull();
    });
    // Runs even when there were no records, and has to come before ExportRecords finishes the
    // output.
    writer->finish(out.text());
}

} // namespace

void ExportRecords(const RecordOutput& output, std::span<const std::string_view> lines) {
    DataOutput out(output.file, output.store);
    if (output.bom) {
        // The mark goes into the buffer before anything else, so it precedes the headings too.
        out.text().append("\xEF\xBB\xBF");
    }
    if (output.format == Format::Lines) {
        WriteLines(output, lines, out);
    } else {
        WriteText(output, lines, out);
    }
    out.finish();
}

StringList ImportRecords(Format format, Encoding encoding, std::string_view input) {
    if (format == Format::Lines) {
        // The input holds store lines already, so encoding plays no part here.
        return ReadLines(input);
    }
    return EncodeRecords(ReadTextRecords(format, encoding, input), encoding);
}

} // namespace trenvik::cli
