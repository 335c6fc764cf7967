#include "Commands.h"
#include "Console.h"
#include "PasswordInput.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runPasswd(const Invocation& invocation) {
    requireStore(invocation.store);
    StoreStamp read;
    const StringList lines = openStore(invocation.store, askPassword(invocation.passwordSource), read);
    replaceStore(invocation.store, lines, askNewPassword(invocation.passwordSource), read,
                 QStringLiteral("パスワードの変更が失敗しました（データベースにレコードが1件もありません）"));
    printMessage(QStringLiteral("パスワードの変更が完了しました"));
}

} // namespace trenvik::cli
