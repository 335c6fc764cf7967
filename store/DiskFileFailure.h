#pragma once

#include <filesystem>
#include <string_view>

// How reading a store's file fails, alike on every system: DiskFilePosix.cpp and
// DiskFileWindows.cpp, of which the build takes one, read it.
namespace trenvik::DiskFile {

// Throws StoreError(File) naming path, for reason.
[[noreturn]] void FailReading(const std::filesystem::path& path, std::string_view reason);
// Throws StoreError(TooLarge) naming path.
[[noreturn]] void FailTooLarge(const std::filesystem::path& path);

} // namespace trenvik::DiskFile
