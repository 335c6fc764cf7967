#include "cli/OutputFile.h"

#include "cli/ExitStatus.h"
#include "cli/PathText.h"

#include <system_error>

namespace trenvik::cli {

void RefuseUnlessPrivate(const std::filesystem::path& file) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        return;
    }
    using std::filesystem::perms;
    if ((status.permissions() & (perms::group_all | perms::others_all)) != perms::none) {
        throw CliError(ExitStatus::StoreFailure,
                       QStringLiteral("\"%1\" はグループか他のユーザーが読み書きできるため、書き出しません。"
                                      "chmod 600 にするか、別のファイルを指定してください")
                           .arg(PathText(file)));
    }
}

} // namespace trenvik::cli
