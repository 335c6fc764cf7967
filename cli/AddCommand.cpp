#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/InputSource.h"
#include "cli/LinesFormat.h"
#include "cli/PasswordInput.h"
#include "cli/RecordInput.h"
#include "cli/StoreAccess.h"
#include "cli/StoreRecords.h"
#include "core/CodePage.h"
#include "core/DateLocale.h"
#include "core/NewRecordCheck.h"
#include "core/RecordTable.h"

#include <set>
#include <unordered_set>

namespace trenvik::cli {

namespace {

[[noreturn]] void Refuse(std::size_t record, const QString& problem) {
    throw CliError(ExitStatus::BadInput, QStringLiteral("レコード%1: %2").arg(record).arg(problem));
}

// Stored lines keep their bytes: text would turn code page 932's duplicate codes into one.
std::vector<RecordFields> FieldsOfLines(std::string_view input) {
    std::vector<RecordFields> records;
    for (const std::string& line : ReadLines(input)) {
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

// The records of input, each checked as the edit dialog checks a record typed into it, and with
// quotes and commas taken out of the same fields. A DBID is taken when the table holds it or an
// earlier record of input has it, before or after its quotes and commas are taken out; and one
// of quotes and commas alone is refused, which the dialog would let become empty. Throws CliError
// (BadInput) naming the record for the first refusal, and for input without records.
std::vector<RecordFields> CheckedRecords(const Invocation& invocation, std::string_view input,
                                         const RecordTable& table) {
    std::vector<RecordFields> records = FieldsOf(invocation.format, invocation.encoding, input);
    if (records.empty()) {
        throw CliError(ExitStatus::BadInput, QStringLiteral("追加するレコードがありません"));
    }
    std::set<std::string, std::less<>> added;
    const std::unordered_set<std::string_view> stored = table.dbids();
    const auto taken = [&](std::string_view id) { return stored.contains(id) || added.contains(id); };
    const auto typed = [](Field) { return true; };
    for (std::size_t r = 0; r < records.size(); ++r) {
        RecordFields& fields = records[r];
        const std::size_t number = r + 1;
        RecordFields cleaned = fields;
        RemoveTypedQuotes(cleaned, typed);
        const std::string_view cleanedId = cleaned[IndexOf(Field::DBID)];
        const NewRecordRules rules{
            .idTaken = [&](std::string_view id) { return taken(id) || taken(cleanedId); },
            .dateLocale = DateLocale(),
            .refuseEmptyId = true,
        };
        if (const std::optional<RecordRefusal> refusal = CheckNewRecord(fields, rules)) {
            switch (*refusal) {
            case RecordRefusal::EmptyId:
                Refuse(number, QStringLiteral("DBID が空です"));
            case RecordRefusal::IdTaken:
                Refuse(number, QStringLiteral("DBID「%1」はすでに存在します").arg(TextOf(fields, Field::DBID)));
            case RecordRefusal::BadDate:
                Refuse(number, QStringLiteral("有効期限「%1」を日付として読めません").arg(TextOf(fields, Field::Date)));
            case RecordRefusal::BadCount:
                Refuse(number,
                       QStringLiteral("有効回数「%1」を整数として読めません").arg(TextOf(fields, Field::Count)));
            }
        }
        fields = std::move(cleaned);
        added.insert(fields[IndexOf(Field::DBID)]);
    }
    return records;
}

} // namespace

void RunAdd(const Invocation& invocation) {
    OpenStore store(invocation.store);
    // Without a store the list starts empty and the password typed becomes the new store's, as in
    // the program.
    std::string password;
    StringList lines;
    if (store.exists()) {
        password = AskPassword(invocation);
        lines = ReadStore(store, password);
    } else {
        password = AskNewPassword(invocation);
    }
    RecordTable table(RowsOfLines(lines));
    lines = {};
    const std::string input = ReadInput(invocation.from);
    const std::vector<RecordFields> records = CheckedRecords(invocation, input, table);
    table.addAll(records);
    ReplaceStore(store, table.storeLines(), password, QStringLiteral("追加するレコードがありません"));
    PrintSuccess(invocation.quiet, QStringLiteral("%1件のレコードを追加しました").arg(records.size()));
}

} // namespace trenvik::cli
