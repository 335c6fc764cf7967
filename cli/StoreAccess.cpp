/*
 * Opens, reads and replaces the store for the commands, turning each result of a load or save into
 * a return or a CliError with its exit status. The OpenStore passed in carries state between the
 * calls: a command that changes records must read and replace through the same one, so that a
 * change made elsewhere in between is detected.
 */
#include "cli/StoreAccess.h"

#include "cli/ExitStatus.h"
#include "cli/HeldInterrupts.h"
#include "cli/PathText.h"

#include <utility>

namespace trenvik::cli {

namespace {

[[noreturn]] void RefuseMissing(const OpenStore& store) {
    throw CliError(ExitStatus::NoStore,
                   QStringLiteral("データベースファイル \"%1\" がありません。trenvik-cli import で作成してください")
                       .arg(PathText(store.path())));
}

} // namespace

void RequireStore(const OpenStore& store) {
    if (!store.exists()) {
        RefuseMissing(store);
    }
}

void ReadStore(OpenStore& store, std::string password, const LineSplitter::TakeLine& take) {
    store.setPassword(std::move(password));
    switch (store.load(take, {}).result) {
    case LoadResult::Loaded:
    // Nothing here reports progress, so nothing asks to stop.
    case LoadResult::Stopped:
        return;
    case LoadResult::NoFile:
        // Reached when the file vanished after RequireStore saw it. RefuseMissing does not return,
        // so control cannot fall into the next case.
        RefuseMissing(store);
    case LoadResult::WrongPassword:
        throw CliError(ExitStatus::WrongPassword, QStringLiteral("パスワードが違います"));
    }
}

StringList ReadStore(OpenStore& store, std::string password) {
    StringList lines;
    // A wrong password throws out of this call, so no caller receives a partial list.
    ReadStore(store, std::move(password), [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

void ReplaceStore(OpenStore& store, const LineSource& lines, std::string password, const QString& emptyMessage) {
    store.setPassword(std::move(password));
    HeldInterrupts held;
    // Nobody is asked: a table read before another program's change is not written over it.
    switch (store.save(lines, [] { return false; })) {
    case SaveResult::Saved:
        // Called on success alone; the refusals below throw, and held is destroyed without it.
        held.keep();
        return;
    case SaveResult::EmptyTable:
        throw CliError(ExitStatus::BadInput, emptyMessage);
    case SaveResult::ChangedElsewhere:
        throw CliError(ExitStatus::StoreFailure,
                       QStringLiteral("データベースファイルが読み込んだ後に他で変更されたため、保存しませんでした。"
                                      "内容を確かめて、もう一度実行してください"));
    }
}

} // namespace trenvik::cli
