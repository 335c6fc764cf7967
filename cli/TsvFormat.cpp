#include "TsvFormat.h"

#include "ExitStatus.h"
#include "Utf8Text.h"

namespace trenvik::cli {

namespace {

const QChar Tab = u'\t';

bool holdsSeparator(const QString& field) {
    return field.contains(Tab) || field.contains(u'\r') || field.contains(u'\n');
}

} // namespace

std::string writeTsv(const TextTable& table) {
    QString out;
    for (qsizetype r = 0; r < table.size(); ++r) {
        for (qsizetype f = 0; f < table[r].size(); ++f) {
            if (holdsSeparator(table[r][f])) {
                throw CliError(ExitStatus::BadInput,
                               QStringLiteral("レコード%1のフィールド%2にタブか改行があり、tsv では書き出せません。"
                                              "csv か json を使ってください")
                                   .arg(r + 1)
                                   .arg(f + 1));
            }
        }
        out += table[r].join(Tab) + QStringLiteral("\r\n");
    }
    return out.toStdString();
}

TextTable readTsv(std::string_view utf8) {
    const QString text = inputText(utf8);
    TextTable table;
    qsizetype start = 0;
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
