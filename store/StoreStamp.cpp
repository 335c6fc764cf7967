#include "StoreStamp.h"

#include "DiskFile.h"
#include "StoreLimits.h"

namespace trenvik {

StoreStamp StampOfBytes(std::string_view bytes) {
    return {true, bytes.size(), Sha512::digest(bytes)};
}

StoreStamp StampOfFile(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = DiskFile::read(path, MaxImageBytes);
    return bytes ? StampOfBytes(*bytes) : StoreStamp{};
}

} // namespace trenvik
