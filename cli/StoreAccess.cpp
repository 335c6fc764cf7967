#include "StoreAccess.h"

#include "ExitStatus.h"

#include <utility>

namespace trenvik::cli {

namespace {

[[noreturn]] void refuseMissing() {
    throw CliError(ExitStatus::NoStore,
                   QStringLiteral("データベースファイルがありません。trenvik-cli import で作成してください"));
}

} // namespace

void requireStore(const OpenStore& store) {
    if (!store.exists()) {
        refuseMissing();
    }
}

StringList readStore(OpenStore& store, std::string password) {
    store.setPassword(std::move(password));
    LoadedStore loaded = store.load();
    switch (loaded.result) {
    case LoadResult::Loaded:
        break;
    case LoadResult::NoFile:
        refuseMissing();
    case LoadResult::WrongPassword:
        throw CliError(ExitStatus::WrongPassword, QStringLiteral("パスワードが違います"));
    }
    return std::move(loaded.lines);
}

void replaceStore(OpenStore& store, const StringList& lines, std::string password, const QString& emptyMessage) {
    store.setPassword(std::move(password));
    // Nobody is asked: a table read before another program's change is not written over it.
    switch (store.save(lines, [] { return false; })) {
    case SaveResult::Saved:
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
