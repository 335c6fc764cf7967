#include "Commands.h"
#include "Console.h"
#include "InputSource.h"
#include "PasswordInput.h"
#include "RecordExchange.h"
#include "StoreAccess.h"

namespace trenvik::cli {

namespace {

// An existing store's password must open it before its table is replaced; the table is
// replaced only if the store is still as it was read then (or still missing).
std::string passwordFor(const Invocation& invocation, StoreStamp& read) {
    if (!storeExists(invocation.store)) {
        read = {};
        return askNewPassword(invocation.passwordSource);
    }
    std::string password = askPassword(invocation.passwordSource);
    openStore(invocation.store, password, read);
    return password;
}

} // namespace

void runImport(const Invocation& invocation) {
    StoreStamp read;
    const std::string password = passwordFor(invocation, read);
    const std::string input = invocation.from ? readInputFile(*invocation.from) : readStdinRest();
    const StringList lines = importRecords(invocation.format, input);
    replaceStore(invocation.store, lines, password, read, QStringLiteral("レコードが1件もないため保存しませんでした"));
    printMessage(QStringLiteral("%1件のレコードを保存しました").arg(storedRecords(lines).size()));
}

} // namespace trenvik::cli
