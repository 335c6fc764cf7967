#pragma once

#include "store/PieceList.h"
#include "store/Sha512.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace trenvik {

// What the file on disk was when it was last read or written: its size and a digest of its
// bytes. Comparing stamps tells whether someone else changed the store in between.
struct StoreStamp {
    bool exists = false;
    std::uintmax_t size = 0;
    Sha512::Digest digest{};

    friend bool operator==(const StoreStamp&, const StoreStamp&) = default;
};

// The stamp of a file holding exactly bytes.
StoreStamp StampOfBytes(std::string_view bytes);
StoreStamp StampOfBytes(const PieceList& pieces);

// Reads the file now; exists is false when there is none. Throws StoreError when it cannot be
// read, as DiskFile::Read does.
StoreStamp StampOfFile(const std::filesystem::path& path);

} // namespace trenvik
