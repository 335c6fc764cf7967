#include "cli/RecordLookup.h"

#include "cli/DataOutput.h"
#include "cli/ExitStatus.h"
#include "cli/OptionTable.h"
#include "cli/PasswordInput.h"
#include "cli/RecordExchange.h"
#include "cli/StoreAccess.h"
#include "cli/StoreRecords.h"
#include "core/CodePage.h"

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

void WriteFieldAlone(const Invocation& invocation, Field field, const ListedRecords& listed,
                     const std::vector<std::size_t>& rows) {
    std::string out;
    for (const std::size_t row : rows) {
        const std::string_view bytes = listed.field(row, field);
        const std::size_t number = IndexOf(field) + 1;
        RefuseUndecodable(row + 1, std::span<const std::string_view>(&bytes, 1),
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

ListedRecords ReadListed(const Invocation& invocation) {
    OpenStore store(invocation.store);
    RequireStore(store);
    return ListedRecords(ReadStore(store, AskPassword(invocation)));
}

std::vector<std::size_t> RowsWhere(const ListedRecords& listed, const std::function<bool(std::size_t row)>& take) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < listed.size(); ++row) {
        if (take(row)) {
            rows.push_back(row);
        }
    }
    return rows;
}

void WriteRows(const Invocation& invocation, const ListedRecords& listed, const std::vector<std::size_t>& rows) {
    if (invocation.command == Command::Show && invocation.field) {
        WriteFieldAlone(invocation, *invocation.field, listed, rows);
        return;
    }
    StringList lines;
    for (const std::size_t row : rows) {
        lines.push_back(listed.line(row));
    }
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    ExportRecords(OutputOf(invocation), views);
}

} // namespace trenvik::cli
