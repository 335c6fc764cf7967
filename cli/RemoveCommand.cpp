#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/ListedRecords.h"
#include "cli/OptionTable.h"
#include "cli/PasswordInput.h"
#include "cli/RecordLookup.h"
#include "cli/StoreAccess.h"

namespace trenvik::cli {

void RunRemove(const Invocation& invocation) {
    std::vector<std::string> ids;
    for (const std::string& operand : invocation.operands) {
        ids.push_back(StoredId(operand));
    }
    OpenStore store(invocation.store);
    RequireStore(store);
    std::string password = AskPassword(invocation);
    ListedRecords listed(ReadStore(store, password));
    std::size_t removed = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::size_t count = listed.remove(ids[i]);
        if (count == 0) {
            throw CliError(ExitStatus::BadInput,
                           QStringLiteral("DBID「%1」のレコードはありません。何も削除していません")
                               .arg(ArgumentText(invocation.operands[i])));
        }
        removed += count;
    }
    ReplaceStore(store, listed.storeLines(), std::move(password),
                 QStringLiteral("レコードが1件も残らないため保存しませんでした"));
    PrintSuccess(invocation.quiet, QStringLiteral("%1件のレコードを削除しました").arg(removed));
}

} // namespace trenvik::cli
