#include "store/EarlierStoreSystem.h"

#include "store/SystemReason.h"

#include <cerrno>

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

} // namespace trenvik::EarlierStoreSystem
