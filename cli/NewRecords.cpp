/*
 * Turns the input of an add into checked records, or into one refusal. NewRecords has FieldsOf
 * decode the input, stored lines as their own bytes and the other formats through text, then takes
 * the records in order, checks each and strips quotes and commas from certain fields. The set of
 * accepted DBIDs grows on the way, so a record is compared with the listed ones and with those
 * before it. A refusal is thrown, so the caller gets the whole list or nothing.
 */
#include "cli/NewRecords.h"

#include "cli/ExitStatus.h"
#include "cli/LinesFormat.h"
#include "cli/RecordInput.h"
#include "cli/StoreRecords.h"
#include "core/CodePage.h"
#include "core/DateConversion.h"
#include "core/IntegerConversion.h"
#include "core/TypedRecord.h"

#include <algorithm>
#include <set>

namespace trenvik::cli {

namespace {

[[noreturn]] void Refuse(std::size_t record, const QString& problem) {
    throw CliError(ExitStatus::BadInput, QStringLiteral("レコード%1: %2").arg(record).arg(problem));
}

// Stored lines keep their bytes: text would turn code page 932's duplicate codes into one.
std::vector<RecordFields> FieldsOfLines(std::string_view input) {
    std::vector<RecordFields> records;
    for (const std::string& line : ReadLines(input)) {
        // Empty lines are not counted, so a refusal numbers records and not input lines: the line
        // after one record and two empty lines is record 2.
        if (line.empty()) {
            continue;
        }
        RecordFields fields = RecordLine::parse(line);
        const std::size_t number = records.size() + 1;
        if (fields.size() != FieldCount) {
            Refuse(number,
                   QStringLiteral("フィールドが%1個です。%2個でなければなりません").arg(fields.size()).arg(FieldCount));
        }
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!CodePage::IsValid(fields[f])) {
                Refuse(number, QStringLiteral("フィールド%1に使用できない文字が含まれています").arg(f + 1));
            }
        }
        records.push_back(std::move(fields));
    }
    return records;
}

std::vector<RecordFields> FieldsOf(Format format, Encoding encoding, std::string_view input) {
    if (format == Format::Lines) {
        return FieldsOfLines(input);
    }
    const TextTable table = ReadTextRecords(format, encoding, input);
    std::vector<RecordFields> records;
    for (qsizetype r = 0; r < table.size(); ++r) {
        records.push_back(EncodeRecord(static_cast<std::size_t>(r) + 1, table[r], encoding));
    }
    return records;
}

QString TextOf(const RecordFields& fields, Field field) {
    return CodePage::ToUnicode(fields[IndexOf(field)]);
}

} // namespace

std::vector<RecordFields> NewRecords(Format format, Encoding encoding, std::string_view input,
                                     const ListedRecords& listed, const QLocale& dateLocale) {
    std::vector<RecordFields> records = FieldsOf(format, encoding, input);
    if (records.empty()) {
        throw CliError(ExitStatus::BadInput, QStringLiteral("追加するレコードがありません"));
    }
    std::set<std::string, std::less<>> added;
    const auto taken = [&](std::string_view id) { return listed.containsId(id) || added.contains(id); };
    for (std::size_t r = 0; r < records.size(); ++r) {
        RecordFields& fields = records[r];
        const std::size_t number = r + 1;
        // The stripped ID is a copy, because the field as given is still needed for the second
        // lookup and for the messages.
        std::string id = fields[IndexOf(Field::DBID)];
        RemoveQuotesAndCommas(id);
        // Stricter than the dialog, which lets an ID of quotes and commas alone become empty.
        if (id.empty()) {
            Refuse(number, QStringLiteral("DBID が空です"));
        }
        // Both forms are looked up: with A1 taken, "A,1" is not found as it stands, but strips to
        // A1 and is refused.
        if (taken(fields[IndexOf(Field::DBID)]) || taken(id)) {
            Refuse(number, QStringLiteral("DBID「%1」はすでに存在します").arg(TextOf(fields, Field::DBID)));
        }
        if (!ParseShortDate(TextOf(fields, Field::Date), dateLocale)) {
            Refuse(number, QStringLiteral("有効期限「%1」を日付として読めません").arg(TextOf(fields, Field::Date)));
        }
        if (!ClassicStrToInt(fields[IndexOf(Field::Count)])) {
            Refuse(number, QStringLiteral("有効回数「%1」を整数として読めません").arg(TextOf(fields, Field::Count)));
        }
        // Stripping waits until the checks are done, so their messages quote the fields as given.
        // The DBID goes into the set below in the form that is returned.
        for (const Field field : FieldsWithoutQuotes) {
            RemoveQuotesAndCommas(fields[IndexOf(field)]);
        }
        added.insert(fields[IndexOf(Field::DBID)]);
    }
    return records;
}

} // namespace trenvik::cli
