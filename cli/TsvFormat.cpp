/*
 * Writes records as lines with tabs between the fields, and splits such lines up again. The writer
 * checks a whole record before it appends any of it, so a refused record leaves out as it was.
 */
#include "cli/TsvFormat.h"

#include "cli/ExitStatus.h"
#include "cli/TextEncoding.h"

namespace trenvik::cli {

namespace {

const QChar Tab = u'\t';

bool HoldsSeparator(const QString& field) {
    return field.contains(Tab) || field.contains(u'\r') || field.contains(u'\n');
}

} // namespace

void TsvWriter::check(std::size_t record, const QStringList& fields, std::span<const std::size_t> numbers) {
    for (qsizetype f = 0; f < fields.size(); ++f) {
        if (HoldsSeparator(fields[f])) {
            // numbers, when given, needs an entry for each field: with {3, 7}, a tab in the second
            // field is reported as field 7.
            throw CliError(ExitStatus::BadInput,
                           QStringLiteral("レコード%1のフィールド%2にタブか改行があり、tsv では書き出せません。"
                                          "csv か json を使ってください")
                               .arg(record)
                               .arg(numbers.empty() ? f + 1 : numbers[static_cast<std::size_t>(f)]));
        }
    }
}

void TsvWriter::write(const QStringList& record, std::string& out) {
    check(++m_written, record);
    const QByteArray bytes = OutputBytes(record.join(Tab), m_encoding);
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size())).append(m_lineEnd);
}

TextTable ReadTsv(std::string_view bytes, Encoding encoding) {
    const QString text = InputText(bytes, encoding);
    TextTable table;
    qsizetype start = 0;
    // A line end at the very end adds no record, but an empty line before it gives a record of one
    // empty field.
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            end = text.size();
        }
        QStringView line = QStringView(text).sliced(start, end - start);
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        table.append(line.toString().split(Tab));
        start = end + 1;
    }
    return table;
}

} // namespace trenvik::cli
