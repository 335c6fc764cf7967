/*
 * Opens a password file and examines it before any of its content is read. LookAt is given the
 * open file and not the path, so the reach that is judged is that of the very file the caller will
 * read. What passes is returned still open, at its start.
 */
#include "cli/PasswordFile.h"

#include "cli/ExitStatus.h"
#include "cli/PasswordFileSystem.h"
#include "cli/PathText.h"
#include "store/SystemReason.h"

#include <QString>

#include <cerrno>

namespace trenvik::cli {

namespace {

using PasswordFileSystem::Reach;

[[noreturn]] void Refuse(ExitStatus status, const std::filesystem::path& path, const QString& problem) {
    throw CliError(status, QStringLiteral("パスワードファイル \"%1\" %2").arg(PathText(path), problem));
}

[[noreturn]] void RefuseUnreadable(const std::filesystem::path& path, const std::string& reason) {
    Refuse(ExitStatus::StoreFailure, path, QStringLiteral("を読み込めません: %1").arg(QString::fromStdString(reason)));
}

} // namespace

OpenFile OpenPasswordFile(const std::filesystem::path& path, const std::filesystem::path& store) {
    OpenFile file = OpenToRead(path);
    if (!file) {
        // errno is read at once, before another call can change it.
        RefuseUnreadable(path, SystemReason(errno));
    }
    const PasswordFileSystem::Looked looked = PasswordFileSystem::LookAt(file.get());
    if (!looked.unreadable.empty()) {
        RefuseUnreadable(path, looked.unreadable);
    }
    // This comes before the reach, so a store file named by mistake is reported as such, even if
    // others can read it.
    if (const std::optional<QString> role = StoreFileRole(path, store, looked.identity)) {
        Refuse(ExitStatus::StoreFailure, path,
               QStringLiteral("は%1です。パスワードだけを書いた別のファイルを指定してください").arg(*role));
    }
    // Refuse does not return, so the refusing cases need no break, and only OwnerAlone gets past
    // the switch.
    switch (looked.reach) {
    case Reach::OwnerAlone:
        break;
    case Reach::OthersRead:
        Refuse(ExitStatus::WrongPassword, path,
               QStringLiteral("はほかのユーザーが読めるため使いません。%1")
                   .arg(QString::fromUtf8(PasswordFileSystem::MakePrivate)));
    case Reach::OtherOwner:
        Refuse(ExitStatus::WrongPassword, path,
               QStringLiteral("はほかのユーザーのファイルのため使いません。自分のファイルにパスワードを書き、%1")
                   .arg(QString::fromUtf8(PasswordFileSystem::MakePrivate)));
    }
    return file;
}

} // namespace trenvik::cli
