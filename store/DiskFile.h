#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Reading a store's file, which differs per system. Each throws StoreError naming the file.
namespace trenvik::DiskFile {

// The whole file; empty optional when there is no file at path. Refuses a folder, a pipe, a
// device or anything else that is not a regular file without waiting on it (File), and a
// file longer than maxSize without reading it (TooLarge).
std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxSize);

// The file path names once every symbolic link to it is followed, there or not: a save
// writes there, so that the links stay as the user set them up.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

} // namespace trenvik::DiskFile
