#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The few file operations the store needs that differ per system. Each throws
// StoreError(File) naming the file and the system's reason.
namespace trenvik::DiskFile {

// The whole file; empty optional when there is no file at path.
std::optional<std::string> read(const std::filesystem::path& path);

// Creates a new file at path holding bytes and flushes it to the disk before returning.
// A file left at path earlier is replaced; a folder there makes it fail. On failure
// nothing it created is left behind.
void writeFlushed(const std::filesystem::path& path, std::string_view bytes);

// Puts source in the place of target in one step that a crash cannot leave half done.
void replace(const std::filesystem::path& source, const std::filesystem::path& target);

} // namespace trenvik::DiskFile
