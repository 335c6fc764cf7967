/*
 * Reads and writes records as CSV. Reading decodes all the bytes first and then walks the text
 * once with a single position, collecting fields into a record and records into a table; the first
 * malformed place ends it with an error and no table. Writing turns one record at a time into
 * encoded bytes appended to the caller's buffer.
 */
#include "cli/CsvFormat.h"

#include "cli/ExitStatus.h"
#include "cli/TextEncoding.h"

#include <algorithm>
#include <utility>

namespace trenvik::cli {

namespace {

const QChar Quote = u'"';
const QChar Comma = u',';

// Length of the record end at i: 2 for CR LF, 1 for LF, 0 for none.
qsizetype RecordEnd(const QString& text, qsizetype i) {
    if (text[i] == u'\n') {
        return 1;
    }
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 0;
}

// Good for one read, which moves the table out.
class CsvReader {
public:
    explicit CsvReader(QString text) : m_text(std::move(text)) {}

    TextTable read() {
        if (m_text.isEmpty()) {
            return {};
        }
        for (;;) {
            // After a final comma this runs once more at the end of the text, so "a," gives two
            // fields, the second empty.
            m_record.append(m_i < m_text.size() && m_text[m_i] == Quote ? quoted() : unquoted());
            if (m_i == m_text.size()) {
                m_table.append(std::exchange(m_record, {}));
                return std::move(m_table);
            }
            if (m_text[m_i] == Comma) {
                ++m_i;
                continue;
            }
            const qsizetype end = RecordEnd(m_text, m_i);
            // Only a quoted field can lead here, since an unquoted one stops at a comma, a record
            // end or the end of the text.
            if (end == 0) {
                refuse(QStringLiteral("閉じ引用符の後に余分な文字があります"), m_i);
            }
            m_i += end;
            m_table.append(std::exchange(m_record, {}));
            // A line end after the last record does not start another, empty one.
            if (m_i == m_text.size()) {
                return std::move(m_table);
            }
        }
    }

private:
    QString quoted() {
        QString field;
        const qsizetype open = m_i++;
        for (;;) {
            const qsizetype close = m_text.indexOf(Quote, m_i);
            if (close < 0) {
                refuse(QStringLiteral("引用符が閉じられていません"), open);
            }
            field += QStringView(m_text).sliced(m_i, close - m_i);
            m_i = close + 1;
            // A doubled quote stands for one and the field goes on: "a""b" in the input yields
            // a"b.
            if (m_i == m_text.size() || m_text[m_i] != Quote) {
                return field;
            }
            field += Quote;
            ++m_i;
        }
    }

    QString unquoted() {
        const qsizetype start = m_i;
        // A CR without an LF after it is not a record end and stays in the field.
        while (m_i < m_text.size() && m_text[m_i] != Comma && RecordEnd(m_text, m_i) == 0) {
            if (m_text[m_i] == Quote) {
                refuse(QStringLiteral("引用符で囲まれていないフィールドに引用符があります"), m_i);
            }
            ++m_i;
        }
        return m_text.sliced(start, m_i - start);
    }

    // Names the record, and the place of the character at as an editor shows it: line and character.
    [[noreturn]] void refuse(const QString& problem, qsizetype at) const {
        const QStringView before = QStringView(m_text).first(at);
        const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
        const QStringView line = before.sliced(lineStart);
        // Skipping low surrogates counts a character outside the basic plane once, though QString
        // stores it as two units.
        const auto column = std::count_if(line.begin(), line.end(), [](QChar c) { return !c.isLowSurrogate(); });
        throw CliError(ExitStatus::BadInput, QStringLiteral("CSV のレコード%1（%2行目、%3文字目）: %4")
                                                 .arg(m_table.size() + 1)
                                                 .arg(before.count(u'\n') + 1)
                                                 .arg(column + 1)
                                                 .arg(problem));
    }

    QString m_text;
    qsizetype m_i = 0;
    TextTable m_table;
    QStringList m_record;
};

} // namespace

void CsvWriter::write(const QStringList& record, std::string& out) {
    QString line;
    for (qsizetype f = 0; f < record.size(); ++f) {
        if (f > 0) {
            line += Comma;
        }
        line += Quote + QString(record[f]).replace(Quote, QStringLiteral("\"\"")) + Quote;
    }
    line += QStringLiteral("\r\n");
    const QByteArray bytes = OutputBytes(line, m_encoding);
    out.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TextTable ReadCsv(std::string_view bytes, Encoding encoding) {
    return CsvReader(InputText(bytes, encoding)).read();
}

} // namespace trenvik::cli
