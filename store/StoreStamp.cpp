#include "store/StoreStamp.h"

#include "store/DiskFile.h"
#include "store/StoreLimits.h"

namespace trenvik {

StoreStamp StampOfBytes(std::string_view bytes) {
    return {true, bytes.size(), Sha512::digest(bytes)};
}

StoreStamp StampOfBytes(const PieceList& pieces) {
    Sha512 digest;
    std::uintmax_t size = 0;
    for (const std::string& piece : pieces) {
        digest.update(piece);
        size += piece.size();
    }
    return {true, size, digest.finish()};
}

StoreStamp StampOfFile(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = DiskFile::Read(path, MaxImageBytes);
    return bytes ? StampOfBytes(*bytes) : StoreStamp{};
}

} // namespace trenvik
