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

bool storeExists(const std::filesystem::path& store) {
    std::error_code error;
    return std::filesystem::exists(store, error);
}

void requireStore(const std::filesystem::path& store) {
    if (!storeExists(store)) {
        refuseMissing();
    }
}

StringList openStore(const std::filesystem::path& store, std::string_view password) {
    StringList lines;
    switch (LoadStore(store, lines, password)) {
    case LoadResult::Loaded:
        break;
    case LoadResult::NoFile:
        refuseMissing();
    case LoadResult::WrongPassword:
        throw CliError(ExitStatus::WrongPassword, QStringLiteral("パスワードが違います"));
    }
    return lines;
}

} // namespace trenvik::cli
