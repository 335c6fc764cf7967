#include "cli/OutputFile.h"

#include "cli/ExitStatus.h"
#include "cli/PathText.h"
#include "cli/WindowsReaders.h"

namespace trenvik::cli {

// Windows' permission bits say nothing of who may read a file: its access list does.
void RefuseUnlessPrivate(const std::filesystem::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return; // missing, or out of reach: writing it says why
    }
    const Readers readers = ReadersOf(handle);
    CloseHandle(handle);
    if (readers.error == ERROR_SUCCESS && readers.others) {
        throw CliError(
            ExitStatus::StoreFailure,
            QStringLiteral("\"%1\" はほかのユーザーが読めるため、書き出しません。ファイルのプロパティの"
                           "「セキュリティ」で所有者だけが読めるようにするか、別のファイルを指定してください")
                .arg(PathText(file)));
    }
}

} // namespace trenvik::cli
