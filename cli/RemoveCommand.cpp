/*
 * Removes the records with the given DBIDs in one step: read the store, check every id, remove,
 * then replace the store under the same password. An id that cannot be encoded is refused before
 * the store is opened.
 */
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/OptionTable.h"
#include "cli/PasswordInput.h"
#include "cli/RecordLookup.h"
#include "cli/StoreAccess.h"
#include "core/RecordTable.h"

#include <string_view>
#include <unordered_set>

namespace trenvik::cli {

void RunRemove(const Invocation& invocation) {
    std::vector<std::string> ids;
    for (const std::string& operand : invocation.operands) {
        ids.push_back(StoredId(operand));
    }
    OpenStore store(invocation.store);
    RequireStore(store);
    std::string password = AskPassword(invocation);
    RecordTable table(RowsOfLines(ReadStore(store, password)));
    // Holds views rather than strings, and is last used before removeDBIDs changes the table.
    const std::unordered_set<std::string_view> stored = table.dbids();
    // All ids are checked before any is removed, so one unknown id leaves the store as it was.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!stored.contains(ids[i])) {
            throw CliError(ExitStatus::BadInput,
                           QStringLiteral("DBID「%1」のレコードはありません。何も削除していません")
                               .arg(ArgumentText(invocation.operands[i])));
        }
    }
    const std::size_t removed = table.removeDBIDs(ids);
    ReplaceStore(store, table.storeLines(), std::move(password),
                 QStringLiteral("レコードが1件も残らないため保存しませんでした"));
    PrintSuccess(invocation.quiet, QStringLiteral("%1件のレコードを削除しました").arg(removed));
}

} // namespace trenvik::cli
