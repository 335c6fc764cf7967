#include "cli/PasswordFile.h"

#include "cli/WindowsReaders.h"
#include "store/SystemReason.h"
#include "store/WindowsReason.h"

#include <QString>

#include <cerrno>

#include <io.h>

namespace trenvik::cli {

OpenFile OpenPasswordFile(const std::filesystem::path& path) {
    OpenFile file = OpenToRead(path);
    if (!file) {
        RefuseUnreadable(path, SystemReason(errno));
    }
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime hands out its handles as integers
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file.get())));
    const Readers readers = ReadersOf(handle);
    if (readers.error != ERROR_SUCCESS) {
        RefuseUnreadable(path, WindowsReason(readers.error));
    }
    if (readers.others) {
        RefusePasswordFile(ExitStatus::WrongPassword, path,
                           QStringLiteral("はほかのユーザーが読めるため使いません。ファイルのプロパティの"
                                          "「セキュリティ」で、所有者だけが読めるようにしてください"));
    }
    return file;
}

} // namespace trenvik::cli
