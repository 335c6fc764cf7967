#include "Commands.h"
#include "ExitStatus.h"
#include "OptionTable.h"
#include "RecordLookup.h"

namespace trenvik::cli {

void runShow(const Invocation& invocation) {
    const std::string id = storedId(invocation.operands.front());
    const ListedRecords listed = readListed(invocation);
    const std::vector<std::size_t> rows =
        rowsWhere(listed, [&](std::size_t row) { return listed.field(row, Field::DBID) == id; });
    if (rows.empty()) {
        throw CliError(
            ExitStatus::BadInput,
            QStringLiteral("DBID「%1」のレコードはありません").arg(argumentText(invocation.operands.front())));
    }
    writeRows(invocation, listed, rows);
}

} // namespace trenvik::cli
