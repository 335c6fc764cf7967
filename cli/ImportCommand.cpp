#include "Commands.h"
#include "Console.h"
#include "ExitStatus.h"
#include "InputSource.h"
#include "PasswordInput.h"
#include "RecordExchange.h"
#include "SimpleXOR.h"
#include "StoreAccess.h"

namespace trenvik::cli {

namespace {

// An existing store's password must open it before its table is replaced.
std::string passwordFor(const Invocation& invocation) {
    if (!storeExists(invocation.store)) {
        return askNewPassword(invocation.passwordSource);
    }
    std::string password = askPassword(invocation.passwordSource);
    openStore(invocation.store, password);
    return password;
}

} // namespace

void runImport(const Invocation& invocation) {
    const std::string password = passwordFor(invocation);
    const std::string input = invocation.from ? readInputFile(*invocation.from) : readStdinRest();
    const StringList lines = importRecords(invocation.format, input);
    if (!SaveStore(invocation.store, lines, password)) {
        throw CliError(ExitStatus::BadInput, QStringLiteral("レコードが1件もないため保存しませんでした"));
    }
    printMessage(QStringLiteral("%1件のレコードを保存しました").arg(storedRecords(lines).size()));
}

} // namespace trenvik::cli
