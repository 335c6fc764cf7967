/*
 * Changes a store's password by reading its records with the current one and replacing the store
 * under the new one, which a password file holds on its second line.
 */
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/PasswordInput.h"
#include "cli/StoreAccess.h"

namespace trenvik::cli {

void RunPasswd(const Invocation& invocation) {
    OpenStore store(invocation.store);
    RequireStore(store);
    const StringList lines = ReadStore(store, AskPassword(invocation));
    ReplaceStore(store, LinesOf(lines), AskNewPassword(invocation, PasswordLine::Second),
                 QStringLiteral("パスワードの変更が失敗しました（データベースにレコードが1件もありません）"));
    PrintSuccess(invocation.quiet, QStringLiteral("パスワードの変更が完了しました"));
}

} // namespace trenvik::cli
