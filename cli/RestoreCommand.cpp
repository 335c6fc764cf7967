/*
 * Puts the store back to the state kept from before its last save. The kept file is read in full
 * first, which proves the password and counts the records for the question. Only after a yes is
 * the store replaced, and the stamps of both files go along so that a change made while the
 * question stood is noticed.
 */
#include "cli/Commands.h"
#include "cli/Console.h"
#include "cli/ExitStatus.h"
#include "cli/HeldInterrupts.h"
#include "cli/PasswordInput.h"
#include "cli/PathText.h"
#include "cli/StoreAccess.h"
#include "cli/TerminalInput.h"
#include "store/DiskFile.h"
#include "store/EarlierStore.h"
#include "store/StoreFile.h"

#include <filesystem>

namespace trenvik::cli {

namespace {

// Without a terminal nobody can be asked, and a script that means it says --yes: refused
// before anything is read, so that a script learns of it at once.
void RequireWayToConfirm(const Invocation& invocation) {
    if (!invocation.yes && !HasTerminal()) {
        throw CliError(ExitStatus::Usage, QStringLiteral("端末がないため、戻してよいか確認できません。"
                                                         "確かめたうえで --yes を付けて実行してください"));
    }
}

bool Confirmed(const Invocation& invocation, const std::filesystem::path& kept, std::size_t records) {
    if (invocation.yes) {
        return true;
    }
    // End of input counts as an empty answer, and so as no. Spaces around the answer are dropped,
    // but "Y" and "yes" do not pass.
    const QString question =
        QStringLiteral("\"%1\" を \"%2\" の内容（%3件）に戻します。戻すには y を入力してください: ")
            .arg(PathText(invocation.store), PathText(kept))
            .arg(records);
    // Only the answer asked for: a store replaced is no place for guessing what was meant.
    return QString::fromStdString(ReadShownLine(question.toStdString()).value_or("")).trimmed() == QStringLiteral("y");
}

} // namespace

void RunRestore(const Invocation& invocation) {
    // Links are followed first, so the kept file is looked for by the name of the real store, not
    // of a link to it.
    const std::filesystem::path kept = EarlierStore::PathOf(DiskFile::FollowLinks(invocation.store));
    if (!std::filesystem::exists(kept)) {
        throw CliError(ExitStatus::NoStore, QStringLiteral("直前の保存の前の状態 \"%1\" がありません。"
                                                           "データベースファイルを一度保存すると残ります")
                                                .arg(PathText(kept)));
    }
    RequireWayToConfirm(invocation);
    OpenStore earlier(kept);
    std::size_t records = 0;
    // The lines themselves are not kept, only counted; earlier holds on to the password, which the
    // restore below takes from it.
    ReadStore(earlier, AskPassword(invocation), [&records](std::string_view line) {
        if (!line.empty()) {
            ++records;
        }
    });
    // Has to be taken before the question: a stamp taken after it would accept a change made while
    // the user was deciding.
    const StoreStamp current = StampOfFile(invocation.store);
    if (!Confirmed(invocation, kept, records)) {
        PrintMessage(QStringLiteral("戻しませんでした"));
        return;
    }
    HeldInterrupts held;
    const SavedStore restored = RestoreEarlierStore(invocation.store, earlier.password(), current, earlier.stamp());
    if (restored.result != SaveResult::Saved) {
        throw CliError(ExitStatus::StoreFailure,
                       QStringLiteral("データベースファイルか \"%1\" が確認の後に他で変更されたため、戻しませんでした。"
                                      "もう一度実行してください")
                           .arg(PathText(kept)));
    }
    held.keep();
    PrintSuccess(invocation.quiet, QStringLiteral("%1件のレコードの状態に戻しました").arg(records));
    // Said only if there was a store before and the kept file now bears its stamp, which shows
    // that the replaced content is there.
    if (current.exists && StampOfFile(kept) == current) {
        PrintSuccess(invocation.quiet, QStringLiteral("戻す前の内容は \"%1\" に残っています").arg(PathText(kept)));
    }
}

} // namespace trenvik::cli
