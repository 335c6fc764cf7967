#include "Commands.h"
#include "Console.h"
#include "DateLocale.h"
#include "InputSource.h"
#include "ListedRecords.h"
#include "NewRecords.h"
#include "PasswordInput.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runAdd(const Invocation& invocation) {
    OpenStore store(invocation.store);
    // Without a store the list starts empty and the password typed becomes the new store's, as in
    // the program.
    std::string password;
    StringList lines;
    if (store.exists()) {
        password = askPassword(invocation);
        lines = readStore(store, password);
    } else {
        password = askNewPassword(invocation);
    }
    ListedRecords listed(lines);
    const std::string input = readInput(invocation.from);
    const std::vector<RecordFields> records =
        newRecords(invocation.format, invocation.encoding, input, listed, DateLocale());
    for (const RecordFields& fields : records) {
        listed.add(fields);
    }
    replaceStore(store, listed.storeLines(), password, QStringLiteral("追加するレコードがありません"));
    printSuccess(invocation.quiet, QStringLiteral("%1件のレコードを追加しました").arg(records.size()));
}

} // namespace trenvik::cli
