#pragma once

#include <filesystem>
#include <string_view>

// Inside DiskFile: DiskFilePosix.cpp and DiskFileWindows.cpp, of which the build takes one, each
// define DiskFile::Read (DiskFile.h); how reading fails is alike on every system, in DiskFile.cpp.
namespace trenvik::DiskFile {

// Throws StoreError(File) naming path, for reason.
[[noreturn]] void FailReading(const std::filesystem::path& path, std::string_view reason);
// Throws StoreError(TooLarge) naming path.
[[noreturn]] void FailTooLarge(const std::filesystem::path& path);

} // namespace trenvik::DiskFile
