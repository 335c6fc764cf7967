#include "cli/PasswordFile.h"

#include "cli/PathText.h"

#include <QString>

namespace trenvik::cli {

void RefusePasswordFile(ExitStatus status, const std::filesystem::path& path, const QString& problem) {
    throw CliError(status, QStringLiteral("パスワードファイル \"%1\" %2").arg(PathText(path), problem));
}

void RefuseUnreadable(const std::filesystem::path& path, const std::string& reason) {
    RefusePasswordFile(ExitStatus::StoreFailure, path,
                       QStringLiteral("を読み込めません: %1").arg(QString::fromStdString(reason)));
}

} // namespace trenvik::cli
