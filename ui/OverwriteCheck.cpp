#include "OverwriteCheck.h"

#include "AppMessage.h"

namespace trenvik {

SaveResult SaveConfirmingOverwrite(QWidget* parent, OpenStore& store, const LineSource& lines) {
    return store.save(lines, [parent] {
        return Ask(parent, QStringLiteral("データベースファイルが他で変更されています。上書きしますか？"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
    });
}

} // namespace trenvik
