#include "store/DiskFile.h"

#include "store/DiskFileSystem.h"
#include "store/FileError.h"

namespace trenvik::DiskFile {

void FailReading(const std::filesystem::path& path, std::string_view reason) {
    ThrowFileError(FileAction::Read, path, reason);
}

void FailTooLarge(const std::filesystem::path& path) {
    ThrowFileError(FileAction::Read, path, FileReason::TooLargeFile, StoreError::Kind::TooLarge);
}

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
    constexpr int MaxLinks = 40; // as many as Linux follows in one path
    std::filesystem::path target = path;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(target, error)) {
            return target; // missing, or a file of any other kind: the save tells which
        }
        if (links == MaxLinks) {
            ThrowFileError(FileAction::Write, path, FileReason::LinkLoop);
        }
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) {
            ThrowFileError(FileAction::Write, target, error.message());
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
}

} // namespace trenvik::DiskFile
