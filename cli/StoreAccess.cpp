#include "StoreAccess.h"

#include "ExitStatus.h"
#include "SimpleXOR.h"

#include <system_error>

namespace trenvik::cli {

namespace {

[[noreturn]] void refuseMissing() {
    throw CliError(ExitStatus::NoStore,
                   QStringLiteral("データベースファイルがありません。trenvik-cli import で作成してください"));
}

} // namespace

// What cannot even be looked at (a link to itself, a folder without access) counts as there,
// so that reading it tells the user why.
bool storeExists(const std::filesystem::path& store) {
    std::error_code error;
    return std::filesystem::exists(store, error) || error;
}

void requireStore(const std::filesystem::path& store) {
    if (!storeExists(store)) {
        refuseMissing();
    }
}

StringList openStore(const std::filesystem::path& store, std::string_view password) {
    StoreStamp unused;
    return openStore(store, password, unused);
}

StringList openStore(const std::filesystem::path& store, std::string_view password, StoreStamp& stamp) {
    StringList lines;
    switch (LoadStore(store, lines, password, stamp)) {
    case LoadResult::Loaded:
        break;
    case LoadResult::NoFile:
        refuseMissing();
    case LoadResult::WrongPassword:
        throw CliError(ExitStatus::WrongPassword, QStringLiteral("パスワードが違います"));
    }
    return lines;
}

void replaceStore(const std::filesystem::path& store, const StringList& lines, std::string_view password,
                  const StoreStamp& read, const QString& emptyMessage) {
    StoreStamp stamp = read;
    switch (SaveStore(store, lines, password, stamp)) {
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
