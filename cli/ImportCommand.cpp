#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/InputSource.h"
#include "cli/PasswordInput.h"
#include "cli/RecordExchange.h"
#include "cli/StoreAccess.h"
#include "store/RecordLine.h"

namespace trenvik::cli {

namespace {

// An existing store's password must open it before its table is replaced; the table is
// replaced only if the store is still as it was read then (or still missing).
std::string PasswordFor(const Invocation& invocation, OpenStore& store) {
    if (!store.exists()) {
        return AskNewPassword(invocation);
    }
    std::string password = AskPassword(invocation);
    ReadStore(store, password, [](std::string_view) {});
    return password;
}

} // namespace

void RunImport(const Invocation& invocation) {
    OpenStore store(invocation.store);
    const std::string password = PasswordFor(invocation, store);
    const std::string input = ReadInput(invocation.from);
    const StringList lines = ImportRecords(invocation.format, invocation.encoding, input);
    ReplaceStore(store, LinesOf(lines), password, QStringLiteral("レコードが1件もないため保存しませんでした"));
    PrintSuccess(invocation.quiet, QStringLiteral("%1件のレコードを保存しました").arg(RecordCount(lines)));
}

} // namespace trenvik::cli
