#include "RecordInput.h"

#include "Console.h"
#include "CsvFormat.h"
#include "Headings.h"
#include "JsonFormat.h"
#include "TsvFormat.h"

namespace trenvik::cli {

TextTable readTextRecords(Format format, Encoding encoding, std::string_view input) {
    if (format == Format::Json) {
        return readJson(input);
    }
    TextTable table = format == Format::Tsv ? readTsv(input, encoding) : readCsv(input, encoding);
    if (!table.isEmpty() && table.front() == headingsOf(std::nullopt, encoding)) {
        table.removeFirst();
        printMessage(QStringLiteral("1行目は一覧の見出しのため、レコードとして読み込みませんでした"));
    }
    return table;
}

} // namespace trenvik::cli
