/*
 * Shows the records with one DBID, taken from the first operand, which must be present. The id is
 * encoded before the store is read, so an impossible one is refused without asking for a password.
 */
#include "cli/Commands.h"
#include "cli/ExitStatus.h"
#include "cli/OptionTable.h"
#include "cli/RecordLookup.h"
#include "core/RecordTable.h"

namespace trenvik::cli {

void RunShow(const Invocation& invocation) {
    const std::string id = StoredId(invocation.operands.front());
    const RecordTable table = ReadTable(invocation);
    const std::vector<int> rows = table.rowsOfDBID(id);
    if (rows.empty()) {
        throw CliError(
            ExitStatus::BadInput,
            QStringLiteral("DBID「%1」のレコードはありません").arg(ArgumentText(invocation.operands.front())));
    }
    WriteRows(invocation, table, rows);
}

} // namespace trenvik::cli
