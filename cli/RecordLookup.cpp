/*
 * Finds and writes records for the commands that look things up. Search arguments become code page
 * bytes, to be compared with what the store holds; the store is read into a table, and chosen rows
 * of it go out either as one bare field or through ExportRecords.
 */
#include "cli/RecordLookup.h"

#include "cli/DataOutput.h"
#include "cli/ExitStatus.h"
#include "cli/OptionTable.h"
#include "cli/PasswordInput.h"
#include "cli/RecordExchange.h"
#include "cli/StoreAccess.h"
#include "cli/StoreRecords.h"
#include "core/CodePage.h"
#include "core/RecordTable.h"

namespace trenvik::cli {

namespace {

std::string BytesOf(std::string_view utf8, const QString& what) {
    const std::optional<std::string> bytes = CodePage::ToBytes(ArgumentText(utf8));
    if (!bytes) {
        throw CliError(ExitStatus::BadInput,
                       QStringLiteral("%1「%2」にはコードページ932にない文字があります").arg(what, ArgumentText(utf8)));
    }
    return *bytes;
}

void WriteFieldAlone(const Invocation& invocation, Field field, const RecordTable& table,
                     const std::vector<int>& rows) {
    // Gathered whole before writing, so that a refusal at the second row does not leave the first
    // one written.
    std::string out;
    for (const int row : rows) {
        const std::string_view bytes = table.field(row, field);
        const std::size_t number = IndexOf(field) + 1;
        // Row and field both count from 0 in the table and from 1 in messages: row 0 is reported
        // as record 1.
        RefuseUndecodable(static_cast<std::size_t>(row) + 1, std::span<const std::string_view>(&bytes, 1),
                          std::span<const std::size_t>(&number, 1));
        out += CodePage::ToUnicode(bytes).toStdString() + '\n';
    }
    WriteOutput(invocation.output, invocation.store, out);
}

} // namespace

std::string StoredId(std::string_view utf8) {
    return BytesOf(utf8, QStringLiteral("DBID"));
}

std::string StoredText(std::string_view utf8) {
    return BytesOf(utf8, QStringLiteral("検索する文字列"));
}

RecordTable ReadTable(const Invocation& invocation) {
    OpenStore store(invocation.store);
    // Comes before the password is asked for, as no password helps when the file is missing.
    RequireStore(store);
    return RecordTable(RowsOfLines(ReadStore(store, AskPassword(invocation))));
}

void WriteRows(const Invocation& invocation, const RecordTable& table, const std::vector<int>& rows) {
    if (invocation.command == Command::Show && invocation.field) {
        WriteFieldAlone(invocation, *invocation.field, table, rows);
        return;
    }
    StringList lines;
    for (const int row : rows) {
        table.row(row).appendLine(lines.emplace_back());
    }
    // The views point into lines, so they are taken once no more lines are added.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    ExportRecords(OutputOf(invocation), views);
}

} // namespace trenvik::cli
