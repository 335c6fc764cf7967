#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InputSource.h"
#include "cli/ListedRecords.h"
#include "cli/NewRecords.h"
#include "cli/PasswordInput.h"
#include "cli/StoreAccess.h"
#include "core/DateLocale.h"

namespace trenvik::cli {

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
    ListedRecords listed(lines);
    const std::string input = ReadInput(invocation.from);
    const std::vector<RecordFields> records =
        NewRecords(invocation.format, invocation.encoding, input, listed, DateLocale());
    for (const RecordFields& fields : records) {
        listed.add(fields);
    }
    ReplaceStore(store, listed.storeLines(), password, QStringLiteral("追加するレコードがありません"));
    PrintSuccess(invocation.quiet, QStringLiteral("%1件のレコードを追加しました").arg(records.size()));
}

} // namespace trenvik::cli
