#include "OverwriteCheck.h"

#include "AppMessage.h"
#include "StoreSession.h"

namespace trenvik {

bool ConfirmOverwrite(QWidget* parent, const StoreSession& session) {
    if (StampOfFile(session.path) == session.stamp) {
        return true;
    }
    return Ask(parent, QStringLiteral("データベースファイルが他で変更されています。上書きしますか？"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

} // namespace trenvik
