#include "cli/OutputFileSystem.h"

#include "cli/WindowsReaders.h"

namespace trenvik::cli::OutputFileSystem {

// Windows' permission bits say nothing of who may read a file: its access list does.
Found Examine(const std::filesystem::path& path) {
    const HANDLE handle =
        CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return {}; // missing, or out of reach: writing it says why
    }
    Found found{IdentityAt(path)};
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        found.problem = Problem::Folder;
    }
    const Readers readers = ReadersOf(handle);
    CloseHandle(handle);
    if (found.problem == Problem::None && readers.error == ERROR_SUCCESS && readers.others) {
        found.problem = Problem::OthersReach;
    }
    return found;
}

} // namespace trenvik::cli::OutputFileSystem
