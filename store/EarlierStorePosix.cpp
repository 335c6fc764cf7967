#include "store/EarlierStoreSystem.h"

#include "store/SystemReason.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace trenvik::EarlierStoreSystem {

std::string RemoveFile(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return {};
    }
    return LastSystemReason();
}

bool Link(const std::filesystem::path& existing, const std::filesystem::path& name) {
    return ::link(existing.c_str(), name.c_str()) == 0;
}

std::string Rename(const std::filesystem::path& source, const std::filesystem::path& target) {
    return ::rename(source.c_str(), target.c_str()) == 0 ? std::string() : LastSystemReason();
}

} // namespace trenvik::EarlierStoreSystem
