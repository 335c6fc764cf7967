/*
 * Guards the border between text and the store's bytes in both directions. Before an export,
 * fields that do not decode are refused; on import, each record is checked for its field count,
 * line breaks and characters, and then joined into a store line. The first fault throws, so no
 * partial result is returned.
 */
#include "cli/StoreRecords.h"

#include "cli/ExitStatus.h"
#include "cli/TextEncoding.h"
#include "core/CodePage.h"

#include <optional>
#include <utility>

namespace trenvik::cli {

namespace {

[[noreturn]] void Refuse(const QString& message) {
    throw CliError(ExitStatus::BadInput, message);
}

// The store splits its text at these, so a field holding one would come back as other records.
bool BreaksLine(const QString& field) {
    return field.contains(u'\r') || field.contains(u'\n') || field.contains(QChar(u'\0'));
}

} // namespace

void RefuseUndecodable(std::size_t record, std::span<const std::string_view> fields,
                       std::span<const std::size_t> numbers) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (!CodePage::IsValid(fields[f])) {
            Refuse(QStringLiteral(
                       "レコード%1のフィールド%2はコードページ932として正しくないため、文字として書き出せません。"
                       "保存されているバイトのまま書き出すには --format lines を使ってください")
                       .arg(record)
                       .arg(numbers.empty() ? f + 1 : numbers[f]));
        }
    }
}

RecordFields EncodeRecord(std::size_t number, const QStringList& record, Encoding encoding) {
    if (static_cast<std::size_t>(record.size()) != FieldCount) {
        Refuse(QStringLiteral("レコード%1のフィールドが%2個です。%3個でなければなりません")
                   .arg(number)
                   .arg(record.size())
                   .arg(FieldCount));
    }
    RecordFields fields;
    for (qsizetype f = 0; f < record.size(); ++f) {
        const QString& text = record[f];
        // Tested before encoding, so that a line break or NUL gets its own message.
        if (BreaksLine(text)) {
            Refuse(QStringLiteral("レコード%1のフィールド%2に改行か NUL 文字があり、保存できません")
                       .arg(number)
                       .arg(f + 1));
        }
        std::optional<std::string> bytes = StoredBytes(text, encoding);
        if (!bytes) {
            Refuse(QStringLiteral("レコード%1のフィールド%2に使用できない文字が含まれています").arg(number).arg(f + 1));
        }
        fields.push_back(std::move(*bytes));
    }
    return fields;
}

StringList EncodeRecords(const TextTable& table, Encoding encoding) {
    StringList lines;
    for (qsizetype r = 0; r < table.size(); ++r) {
        // Numbers follow the table, not the input: when ReadTextRecords has dropped a heading
        // line, record 1 is the one after it.
        lines.push_back(RecordLine::write(EncodeRecord(static_cast<std::size_t>(r) + 1, table[r], encoding)));
    }
    return lines;
}

} // namespace trenvik::cli
