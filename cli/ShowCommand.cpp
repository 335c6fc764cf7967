#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/OptionTable.h"
#include "cli/RecordLookup.h"

namespace trenvik::cli {

void RunShow(const Invocation& invocation) {
    const std::string id = StoredId(invocation.operands.front());
    const ListedRecords listed = ReadListed(invocation);
    const std::vector<std::size_t> rows =
        RowsWhere(listed, [&](std::size_t row) { return listed.field(row, Field::DBID) == id; });
    if (rows.empty()) {
        throw CliError(
            ExitStatus::BadInput,
            QStringLiteral("DBID「%1」のレコードはありません").arg(ArgumentText(invocation.operands.front())));
    }
    WriteRows(invocation, listed, rows);
}

} // namespace trenvik::cli
