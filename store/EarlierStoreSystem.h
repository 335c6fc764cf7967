#pragma once

#include <filesystem>
#include <string>

// The file calls that keep a store's earlier image, answered once for each system:
// EarlierStorePosix.cpp and EarlierStoreWindows.cpp, of which the build takes one.
namespace trenvik::EarlierStoreSystem {

// Empty when path is gone, or was never there; else why it stays.
std::string RemoveFile(const std::filesystem::path& path);

// Whether name, where nothing lay, now names the file existing names.
bool Link(const std::filesystem::path& existing, const std::filesystem::path& name);

// Puts source in the place of target in one step. Empty when done; else why not.
std::string Rename(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace trenvik::EarlierStoreSystem
