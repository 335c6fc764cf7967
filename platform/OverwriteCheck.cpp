/*
 * Runs a store's save under a progress window, which steps aside if the store needs to ask about
 * overwriting.
 */
#include "platform/OverwriteCheck.h"

#include "platform/AppMessage.h"
#include "platform/WorkProgress.h"

namespace trenvik {

namespace {

const QString Saving = QStringLiteral("保存中…");

} // namespace

SaveResult SaveConfirmingOverwrite(QWidget* parent, OpenStore& store, const LineSource& lines) {
    // A save cannot be cancelled; its window goes while the question is asked.
    WorkProgress progress(parent, Saving, WorkProgress::CannotCancel);
    const auto question = [&] {
        return progress.askAside([parent] {
            // No is the default button, and only Yes lets the save overwrite.
            return Ask(parent, QStringLiteral("データベースファイルが他で変更されています。上書きしますか？"),
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
        });
    };
    SaveResult result{};
    // The result is set inside the callable and read after run() returns.
    progress.run([&] { result = store.save(lines, question, [&progress](double done) { progress.report(done); }); });
    return result;
}

} // namespace trenvik
