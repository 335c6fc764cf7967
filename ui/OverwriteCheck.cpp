#include "OverwriteCheck.h"

#include "AppMessage.h"
#include "StoreSession.h"

namespace trenvik {

SaveResult SaveConfirmingOverwrite(QWidget* parent, StoreSession& session, const StringList& lines) {
    StoreStamp stamp = session.stamp;
    for (;;) {
        const SaveResult result = SaveStore(session.path, lines, session.password, stamp);
        if (result == SaveResult::Saved) {
            session.stamp = stamp;
        }
        if (result != SaveResult::ChangedElsewhere) {
            return result;
        }
        // Asked without the lock, so other saves go on meanwhile; a yes holds for the file
        // seen now, and a file changed again while asking is asked about again.
        if (Ask(parent, QStringLiteral("データベースファイルが他で変更されています。上書きしますか？"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
            return result;
        }
    }
}

} // namespace trenvik
