#include "Commands.h"
#include "Console.h"
#include "ExitStatus.h"
#include "PasswordInput.h"
#include "SimpleXOR.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runPasswd(const Invocation& invocation) {
    requireStore(invocation.store);
    const StringList lines = openStore(invocation.store, askPassword(invocation.passwordSource));
    if (!SaveStore(invocation.store, lines, askNewPassword(invocation.passwordSource))) {
        throw CliError(ExitStatus::BadInput,
                       QStringLiteral("パスワードの変更が失敗しました（データベースにレコードが1件もありません）"));
    }
    printMessage(QStringLiteral("パスワードの変更が完了しました"));
}

} // namespace trenvik::cli
