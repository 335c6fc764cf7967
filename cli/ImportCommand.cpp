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
std::string passwordFor(const Invocation& invocation, OpenStore& store) {
    if (!store.exists()) {
        return askNewPassword(invocation);
    }
    std::string password = askPassword(invocation);
    readStore(store, password, [](std::string_view) {});
    return password;
}

} // namespace

void runImport(const Invocation& invocation) {
    OpenStore store(invocation.store);
    const std::string password = passwordFor(invocation, store);
    const std::string input = readInput(invocation.from);
    const StringList lines = importRecords(invocation.format, invocation.encoding, input);
    replaceStore(store, lines, password, QStringLiteral("レコードが1件もないため保存しませんでした"));
    printSuccess(invocation.quiet, QStringLiteral("%1件のレコードを保存しました").arg(storedRecords(lines).size()));
}

} // namespace trenvik::cli
