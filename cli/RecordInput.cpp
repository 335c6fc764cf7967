/*
 * Turns csv, tsv or json input into a table of text through the reader for that format.
 */
#include "cli/RecordInput.h"

#include "cli/Console.h"
#include "cli/CsvFormat.h"
#include "cli/Headings.h"
#include "cli/JsonFormat.h"
#include "cli/TsvFormat.h"

namespace trenvik::cli {

TextTable ReadTextRecords(Format format, Encoding encoding, std::string_view input) {
    if (format == Format::Json) {
        return ReadJson(input);
    }
    TextTable table = format == Format::Tsv ? ReadTsv(input, encoding) : ReadCsv(input, encoding);
    // The whole record must match, so one sharing only some headings stays. front() needs a
    // record, hence the test for an empty table first.
    if (!table.isEmpty() && table.front() == HeadingsOf(std::nullopt, encoding)) {
        table.removeFirst();
        PrintMessage(QStringLiteral("1行目は一覧の見出しのため、レコードとして読み込みませんでした"));
    }
    return table;
}

} // namespace trenvik::cli
