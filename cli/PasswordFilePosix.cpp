#include "cli/PasswordFile.h"

#include "store/SystemReason.h"

#include <QString>

#include <cerrno>

#include <sys/stat.h>

namespace trenvik::cli {

OpenFile OpenPasswordFile(const std::filesystem::path& path) {
    OpenFile file = OpenToRead(path);
    struct stat status {};
    if (!file || fstat(fileno(file.get()), &status) != 0) {
        RefuseUnreadable(path, SystemReason(errno));
    }
    if ((status.st_mode & (S_IRGRP | S_IROTH)) != 0) {
        RefusePasswordFile(
            ExitStatus::WrongPassword, path,
            QStringLiteral(
                "はグループか他のユーザーが読めるため使いません。chmod 600 で所有者だけが読めるようにしてください"));
    }
    return file;
}

} // namespace trenvik::cli
