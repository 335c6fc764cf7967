#include "CodePage.h"
#include "Commands.h"
#include "Console.h"
#include "PasswordInput.h"
#include "StoreAccess.h"
#include "StoreRecords.h"

namespace trenvik::cli {

void runCheck(const Invocation& invocation) {
    OpenStore store(invocation.store);
    requireStore(store);
    const std::vector<StoredRecord> records = storedRecords(readStore(store, askPassword(invocation.passwordSource)));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const RecordFields& fields = records[r].fields;
        const QString where = QStringLiteral("レコード%1（%2行目）").arg(r + 1).arg(records[r].line);
        if (fields.size() != FieldCount) {
            printWarning(QStringLiteral("%1のフィールドが%2個です（%3個ではありません）")
                             .arg(where)
                             .arg(fields.size())
                             .arg(FieldCount));
        }
        for (std::size_t f = 0; f < fields.size(); ++f) {
            if (!CodePage::isValid(fields[f])) {
                printWarning(
                    QStringLiteral("%1のフィールド%2はコードページ932として正しくありません").arg(where).arg(f + 1));
            }
        }
    }
    writeData(QStringLiteral("レコード数: %1\n").arg(records.size()).toStdString());
}

} // namespace trenvik::cli
