#include "Commands.h"
#include "Console.h"
#include "PasswordInput.h"
#include "RecordExchange.h"
#include "StoreAccess.h"

namespace trenvik::cli {

void runExport(const Invocation& invocation) {
    requireStore(invocation.store);
    const StringList lines = openStore(invocation.store, askPassword(invocation.passwordSource));
    writeData(exportRecords(invocation.format, lines, [](std::size_t record, std::size_t field) {
        printWarning(
            QStringLiteral("レコード%1のフィールド%2はコードページ932として正しくないため、U+FFFD に置き換えました")
                .arg(record)
                .arg(field));
    }));
}

} // namespace trenvik::cli
