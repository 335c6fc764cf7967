/*
 * Identifies a file by the device and inode numbers stat gives; any failure of stat, not just a
 * missing file, yields nothing.
 */
#include "cli/StoreFamily.h"

#include <sys/stat.h>

namespace trenvik::cli {

std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

} // namespace trenvik::cli
