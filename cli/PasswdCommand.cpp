#include "Commands.h"
#include "Console.h"
#include "PasswordInput.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runPasswd(const Invocation& invocation) {
    OpenStore store(invocation.store);
    requireStore(store);
    const StringList lines = readStore(store, askPassword(invocation));
    replaceStore(store, lines, askNewPassword(invocation, PasswordLine::Second),
                 QStringLiteral("パスワードの変更が失敗しました（データベースにレコードが1件もありません）"));
    printSuccess(invocation.quiet, QStringLiteral("パスワードの変更が完了しました"));
}

} // namespace trenvik::cli
