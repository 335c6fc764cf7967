#pragma once

#include <QString>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace trenvik::cli {

// Which file of the system's: the same two numbers, the same file, whatever name reached it.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The file at path, links followed; nothing when there is none or it cannot be asked.
// StoreFamilyPosix.cpp and StoreFamilyWindows.cpp, of which the build takes one.
std::optional<FileIdentity> IdentityAt(const std::filesystem::path& path);

// What file is of the files a store implies (the store, its earlier version, its lock, its sealed
// unsaved table), told by name and, when opened is given, by identity: "データベースファイル", for
// example; nothing when it is none of them.
std::optional<QString> StoreFileRole(const std::filesystem::path& file, const std::filesystem::path& store,
                                     std::optional<FileIdentity> opened = std::nullopt);

} // namespace trenvik::cli
