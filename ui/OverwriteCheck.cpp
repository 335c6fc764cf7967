#include "OverwriteCheck.h"

#include "AppMessage.h"
#include "WorkProgress.h"

#include <optional>

namespace trenvik {

namespace {

const QString Saving = QStringLiteral("保存中…");

} // namespace

SaveResult SaveConfirmingOverwrite(QWidget* parent, OpenStore& store, const LineSource& lines) {
    // A save cannot be cancelled; its window goes while the question is asked.
    std::optional<WorkProgress> progress(std::in_place, parent, Saving, WorkProgress::CannotCancel);
    const auto question = [&] {
        progress.reset();
        const bool overwrite =
            Ask(parent, QStringLiteral("データベースファイルが他で変更されています。上書きしますか？"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
        progress.emplace(parent, Saving, WorkProgress::CannotCancel);
        return overwrite;
    };
    return store.save(lines, question, [&progress](double done) { progress->report(done); });
}

} // namespace trenvik
