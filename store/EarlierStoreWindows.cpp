#include "store/EarlierStoreSystem.h"

#include "store/SystemReason.h"

#include <windows.h>

namespace trenvik::EarlierStoreSystem {

std::string RemoveFile(const std::filesystem::path& path) {
    if (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) {
        return {};
    }
    return LastSystemReason();
}

bool Link(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return CreateHardLinkW(name.c_str(), existing.c_str(), nullptr) != 0;
}

std::string Rename(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
    }
    return LastSystemReason();
}

} // namespace trenvik::EarlierStoreSystem
